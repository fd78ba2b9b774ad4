/**
 * Which notes dialog is open (one at a time), and the recent lists they read:
 * `notes-recent` (30 note ids, newest first) and `notes-recent-searches`
 * (10 queries).
 */
import { createSignal } from "solid-js";
import { readStored, writeStored } from "../../lib/core/storage/local-storage";

export type NotesDialog = "switcher" | "search" | null;
export const [openDialog, setOpenDialog] = createSignal<NotesDialog>(null);

const RECENT_NOTES = 30;
const RECENT_SEARCHES = 10;

function readList(key: string): string[] {
  try {
    const value = JSON.parse(readStored(key) ?? "[]") as unknown;
    return Array.isArray(value) ? value.filter((item): item is string => typeof item === "string") : [];
  } catch {
    return [];
  }
}

/** Moves `item` to the front of a stored list of at most `limit`. */
export function frontOf(list: readonly string[], item: string, limit: number): string[] {
  return [item, ...list.filter((entry) => entry !== item)].slice(0, limit);
}

export const recentNotes = () => readList("notes-recent");
export const rememberShownNote = (noteId: string) => writeStored("notes-recent", JSON.stringify(frontOf(recentNotes(), noteId, RECENT_NOTES)));

export const recentSearches = () => readList("notes-recent-searches");
/** Records a query once a hit is opened: white space collapsed and trimmed. */
export function rememberSearch(query: string): void {
  const clean = query.replace(/\s+/g, " ").trim();
  if (clean) writeStored("notes-recent-searches", JSON.stringify(frontOf(recentSearches(), clean, RECENT_SEARCHES)));
}
