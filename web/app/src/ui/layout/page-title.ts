import { createSignal, onCleanup } from 'solid-js';

const [explicitTitle, setExplicitTitle] = createSignal<string | null>(null);
export { explicitTitle };

/** Sets the document title for as long as the calling page is shown. */
export function usePageTitle(title: () => string | null): void {
  const apply = () => setExplicitTitle(title());
  apply();
  onCleanup(() => setExplicitTitle(null));
}
