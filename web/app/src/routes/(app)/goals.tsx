import type { JSX } from 'solid-js';

export default function GoalsSection(props: { children?: JSX.Element }) {
  return <>{props.children}</>;
}
