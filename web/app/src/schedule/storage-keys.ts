import type { AreaStorageKeys } from '../lib/core/storage/storage-keys';

/** What the schedule keeps in browser storage (read when the page starts, see `lib/core/storage/storage-keys.ts`). */
export const storageKeys: AreaStorageKeys = {
  // The calendar sources hidden on this device (`calendar-sources.ts`).
  account: ['calendar:hidden'],
};
