/**
 * Headings and blocks of other notes, for completing heading and block
 * mentions: headings from the recent-notes cache or the note, blocks from the
 * server; each list kept 5 seconds for at most 100 notes; a failed read is an
 * empty list.
 */
import { api } from "../../lib/core/api/client";
import { fetchNote } from "../editor/note-read";
import { LeastRecentlyUsed } from "../note-caches/least-recently-used";
import { recentNote } from "../note-caches/recent-notes";
import { findHeadings, type Heading } from "./mentions";

export interface BlockSummary {
  id: string;
  line: number;
  text: string;
}

const FRESH_MS = 5000;
const NOTES = 100;

function freshCache<T>(read: (id: string) => Promise<T[]>) {
  const entries = new LeastRecentlyUsed<{ at: number; value: Promise<T[]> }>(NOTES);
  return (id: string): Promise<T[]> => {
    const key = id.toLowerCase();
    const kept = entries.get(key);
    if (kept && Date.now() - kept.at < FRESH_MS) return kept.value;
    const value = read(key).catch(() => [] as T[]);
    entries.set(key, { at: Date.now(), value });
    return value;
  };
}

export const headingsOf = freshCache<Heading>(async (id) => findHeadings((recentNote(id) ?? (await fetchNote(id))).body));

export const blocksOf = freshCache<BlockSummary>(async (id) => (await api.getNoteBlocks({ path: { noteId: id } })) as BlockSummary[]);
