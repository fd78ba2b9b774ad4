/**
 * For the last 20 notes whose body was written outside the editor (an
 * automatic link, a text replacement after an upload), the version that write
 * produced. The editor compares it with its base version: a body write it has
 * not seen makes its own body patch stale.
 */
import { checkAccount, registerAccountCache } from "../../lib/core/data/account-scoped";
import { LeastRecentlyUsed } from "./least-recently-used";

const KNOWN_WRITES = 20;
const writes = new LeastRecentlyUsed<number>(KNOWN_WRITES);
registerAccountCache(() => writes.clear());

const keyOf = (id: string) => id.toLowerCase();

/** Records the version a body write outside the editor produced; an older record never replaces a newer one. */
export function recordBodyWrite(noteId: string, version: number): void {
  checkAccount();
  const known = writes.peek(keyOf(noteId));
  writes.set(keyOf(noteId), known === undefined ? version : Math.max(known, version));
}

/** The version of the last known body write of the note, or undefined. */
export function knownBodyWriteVersion(noteId: string): number | undefined {
  checkAccount();
  return writes.peek(keyOf(noteId));
}
