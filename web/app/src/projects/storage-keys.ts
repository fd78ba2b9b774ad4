import type { AreaStorageKeys } from '../lib/core/storage/storage-keys';

/** What the projects area keeps in browser storage: which board columns are collapsed. */
export const storageKeys: AreaStorageKeys = {
  account: ['projects:collapsed-columns'],
};
