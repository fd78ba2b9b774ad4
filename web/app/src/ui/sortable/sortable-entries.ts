import { createSignal, onCleanup } from 'solid-js';
import type { SortableEntry } from './SortableElements';

/**
 * Collects a list's item elements under their ids as they are drawn, for
 * `SortableElements`: `entries()` lists those of `ids()`, in that order.
 */
export function createSortableEntries(ids: () => string[]) {
  const [drawn, setDrawn] = createSignal<readonly SortableEntry[]>([]);
  return {
    entries: (): SortableEntry[] => {
      const byId = new Map(drawn().map((entry) => [entry.id, entry]));
      return ids().flatMap((id) => byId.get(id) ?? []);
    },
    /** Call from an item's `ref`; the item leaves the list when it is removed. */
    register(id: string, element: HTMLElement): void {
      const entry = { id, element };
      setDrawn((list) => [...list, entry]);
      onCleanup(() => setDrawn((list) => list.filter((other) => other !== entry)));
    },
  };
}
