import type { JSX } from 'solid-js';

export default function MetricsSection(props: { children?: JSX.Element }) {
  return <>{props.children}</>;
}
