import { createEffect, createSignal, Show, type Component } from 'solid-js';
import { Dynamic } from 'solid-js/web';

/**
 * Loads and mounts a dialog the first time it is opened, so its code and
 * markup stay out of the first render; once mounted it stays, keeping its
 * own open and close behaviour. A failed load is retried at the next opening.
 */
export function LoadedOnFirstOpen(props: { open: boolean; load: () => Promise<Component>; onLoadFailed?: () => void }) {
  const [component, setComponent] = createSignal<Component>();
  let loading = false;
  createEffect(() => {
    if (!props.open || loading || component()) return;
    loading = true;
    props.load().then(
      (loaded) => setComponent(() => loaded),
      () => props.onLoadFailed?.(),
    ).finally(() => { loading = false; });
  });
  return <Show when={component()}>{(loaded) => <Dynamic component={loaded()} />}</Show>;
}
