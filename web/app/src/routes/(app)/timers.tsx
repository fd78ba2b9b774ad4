import type { JSX } from 'solid-js';

export default function TimersLayout(props: { children?: JSX.Element }) {
  return <>{props.children}</>;
}
