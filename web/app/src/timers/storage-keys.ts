import type { AreaStorageKeys } from '../lib/core/storage/storage-keys';

/** What the timers area keeps in browser storage: the running timer and its alarm, shared by every tab. */
export const storageKeys: AreaStorageKeys = {
  account: ['morvantile:timer', 'morvantile:timer-alarm'],
};
