/** The address to open after the next sign-in, kept in browser storage. */
import { readStored, removeStored, writeStored } from "../../lib/core/storage/local-storage";
import { RETURN_TO_KEY } from "../../lib/core/storage/storage-keys";
import { isSafeReturnPath } from "./safe-return-path";

/** Stores `next` when it is a safe return path; anything else is not stored. */
export function storeReturnAddress(next: string | null | undefined): void {
  if (isSafeReturnPath(next)) writeStored(RETURN_TO_KEY, next);
}

/** The stored address without consuming it, or null. */
export function peekReturnAddress(): string | null {
  const stored = readStored(RETURN_TO_KEY);
  return isSafeReturnPath(stored) ? stored : null;
}

/** The stored address, removed on reading, or null. */
export function takeReturnAddress(): string | null {
  const stored = peekReturnAddress();
  removeStored(RETURN_TO_KEY);
  return stored;
}
