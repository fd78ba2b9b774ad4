import type { JSX } from 'solid-js';

export function PageContainer(props: { children: JSX.Element; gap?: string; scrollRoom?: boolean }) {
  return (
    <div class="page" classList={{ 'page-no-room': props.scrollRoom === false }} style={props.gap ? { gap: props.gap } : undefined}>
      {props.children}
    </div>
  );
}
