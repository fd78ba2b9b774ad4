/**
 * Guarded access to the page's localStorage. Storage that throws (private
 * modes, quotas) counts as an absent value, so session logic carries on.
 * Reads of account keys that hold a value are noted: after a wipe, a page that
 * had read one must reload to drop what it kept in memory.
 */
import { isAccountKey } from "./storage-keys";

let accountValueRead = false;
let accountWritesIgnored = false;

function storage(): Storage | null {
  try {
    return globalThis.localStorage ?? null;
  } catch {
    return null;
  }
}

export function readStored(key: string): string | null {
  try {
    const value = storage()?.getItem(key) ?? null;
    if (value !== null && isAccountKey(key)) accountValueRead = true;
    return value;
  } catch {
    return null;
  }
}

export function writeStored(key: string, value: string): void {
  if (accountWritesIgnored && isAccountKey(key)) return;
  try {
    storage()?.setItem(key, value);
  } catch {
    // A full or refused storage loses only this value.
  }
}

export function removeStored(key: string): void {
  try {
    storage()?.removeItem(key);
  } catch {
    // Nothing to remove from a storage that cannot be read.
  }
}

/** Whether this page has read an account key holding a value since it loaded. */
export function hasReadAccountValue(): boolean {
  return accountValueRead;
}

/** Removes every account key, listed or under an account prefix. */
export function wipeAccountKeys(): void {
  const store = storage();
  if (!store) return;
  try {
    const keys: string[] = [];
    for (let index = 0; index < store.length; index++) {
      const key = store.key(index);
      if (key !== null && isAccountKey(key)) keys.push(key);
    }
    for (const key of keys) store.removeItem(key);
  } catch {
    // A storage that throws holds nothing this page can wipe.
  }
}

/**
 * From now on, drops every write of an account key in this page (reads still
 * work), including writes of code that calls localStorage directly, so that
 * nothing written by still-running code survives a sign-out.
 */
export function ignoreAccountKeyWrites(): void {
  if (accountWritesIgnored) return;
  accountWritesIgnored = true;
  const store = storage();
  if (!store) return;
  const prototype = Object.getPrototypeOf(store) as Storage;
  const setItem = prototype.setItem;
  prototype.setItem = function (this: Storage, key: string, value: string) {
    if (this === store && isAccountKey(String(key))) return;
    setItem.call(this, key, value);
  };
}
