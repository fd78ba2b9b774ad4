/** The full note under the query key `notes:note`; every answer goes into the recent-notes cache. */
import { api } from "../../lib/core/api/client";
import { cachedRead } from "../../lib/core/data/cached-read";
import { type Note, rememberNote } from "../note-caches/recent-notes";

export async function fetchNote(noteId: string): Promise<Note> {
  const note = await api.getNote({ path: { noteId } });
  rememberNote(note);
  return note;
}

export const noteRead = cachedRead("notes:note", (noteId: string) => fetchNote(noteId));
