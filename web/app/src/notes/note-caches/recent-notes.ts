/**
 * The 20 full notes most recently fetched or saved, by id. A note only
 * replaces the cached one when its version is at least as new, so a late
 * answer never turns the cache back to an older state.
 */
import type { components } from "../../lib/core/api/generated/schema";
import { checkAccount, registerAccountCache } from "../../lib/core/data/account-scoped";
import { LeastRecentlyUsed } from "./least-recently-used";

export type Note = components["schemas"]["Note"];

const RECENT_NOTES = 20;
const notes = new LeastRecentlyUsed<Note>(RECENT_NOTES);
registerAccountCache(() => notes.clear());

const keyOf = (id: string) => id.toLowerCase();

/** Keeps `note` unless a newer version of it is cached; answers whether it was kept. */
export function rememberNote(note: Note): boolean {
  checkAccount();
  const cached = notes.peek(keyOf(note.id));
  if (cached && cached.version > note.version) {
    notes.get(keyOf(note.id));
    return false;
  }
  notes.set(keyOf(note.id), note);
  return true;
}

/** The cached note, counting as a use. */
export function recentNote(id: string): Note | undefined {
  checkAccount();
  return notes.get(keyOf(id));
}

/** The cached note's version, or undefined when the note is not cached. */
export function recentNoteVersion(id: string): number | undefined {
  checkAccount();
  return notes.peek(keyOf(id))?.version;
}

/** Drops the note, for example once it is trashed or purged. */
export function forgetRecentNote(id: string): void {
  checkAccount();
  notes.delete(keyOf(id));
}
