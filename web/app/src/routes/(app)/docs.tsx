import type { JSX } from 'solid-js';

export default function DocsSection(props: { children?: JSX.Element }) {
  return <>{props.children}</>;
}
