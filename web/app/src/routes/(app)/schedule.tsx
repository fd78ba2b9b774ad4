import type { JSX } from 'solid-js';

export default function ScheduleLayout(props: { children?: JSX.Element }) {
  return <>{props.children}</>;
}
