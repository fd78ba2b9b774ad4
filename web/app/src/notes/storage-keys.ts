import type { AreaStorageKeys } from '../lib/core/storage/storage-keys';

/** What the notes area keeps in browser storage (read when the page starts, see `lib/core/storage/storage-keys.ts`). */
export const storageKeys: AreaStorageKeys = {
  device: ['notes-right-pane', 'notes-right-pane-width'],
  account: ['notes-layout', 'notes-open-tabs', 'notes-recent', 'notes-recent-searches'],
  // The local copies of unsaved note edits (`editor/unsaved-copy.ts`).
  accountPrefixes: ['morvantile:notes:unsaved:'],
};
