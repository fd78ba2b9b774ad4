import { createSignal, onCleanup, Show, type JSX } from 'solid-js';

/** Loading text appears only after this long, so quick reads never flash it. */
export const LOADING_DELAY_MS = 300;

export function LoadingLine(props: { what?: string; hiddenTitle?: string; inline?: boolean; children?: JSX.Element }) {
  const [shown, setShown] = createSignal(false);
  const timer = setTimeout(() => setShown(true), LOADING_DELAY_MS);
  onCleanup(() => clearTimeout(timer));
  const text = () => props.children ?? (props.what ? `Loading ${props.what}…` : 'Loading…');
  return (
    <>
      <Show when={props.hiddenTitle}><h1 class="visually-hidden">{props.hiddenTitle}</h1></Show>
      <Show
        when={props.inline}
        fallback={<div class="loading-line" role="status" aria-live="polite">{shown() ? text() : null}</div>}
      >
        <span class="loading-inline" role="status" aria-live="polite">{shown() ? text() : null}</span>
      </Show>
    </>
  );
}
