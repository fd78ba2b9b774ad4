import { createSignal } from 'solid-js';

const SHOWN_MS = 2500;
const [restored, setRestored] = createSignal<string | null>(null);
let timer: ReturnType<typeof setTimeout> | undefined;

/** The folder restored in the last 2.5 seconds: the tree opens it with its ancestors and marks its row. */
export const justRestoredFolder = restored;

export function publishRestoredFolder(folderId: string): void {
  clearTimeout(timer);
  setRestored(folderId);
  timer = setTimeout(() => setRestored(null), SHOWN_MS);
}
