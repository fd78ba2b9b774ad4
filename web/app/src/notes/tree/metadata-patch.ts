import { api } from '../../lib/core/api/client';
import { ApiRequestError } from '../../lib/core/api/api-request-error';
import { mutation } from '../../lib/core/data/mutation';
import { recordBodyWrite } from '../note-caches/known-body-writes';
import { type Note, recentNoteVersion, rememberNote } from '../note-caches/recent-notes';
import { METADATA_PATCH_KEYS } from './note-refresh-keys';

export interface MetadataFields {
  title?: string;
  folderId?: string | null;
  tags?: string[];
  aliases?: string[];
  body?: string;
}

/** The version a patch is based on: the newer of the caller's and the recent-notes cache's. */
export function patchBaseVersion(known: number, cached: number | undefined): number {
  return cached === undefined ? known : Math.max(known, cached);
}

type SendPatch = (noteId: string, body: MetadataFields & { version: number }) => Promise<Note>;

const sendPatch: SendPatch = (noteId, body) => api.updateNote({ path: { noteId }, body });

/**
 * Sends a note's metadata patch. A `version_conflict` that names the current
 * version is tried once more on that version when the patch carries no body
 * (a title or folder change cannot overwrite someone's text); a second
 * failure is thrown.
 */
export async function sendMetadataPatch(
  noteId: string,
  knownVersion: number,
  fields: MetadataFields,
  send: SendPatch = sendPatch,
): Promise<Note> {
  const version = patchBaseVersion(knownVersion, recentNoteVersion(noteId));
  let note: Note;
  try {
    note = await send(noteId, { ...fields, version });
  } catch (error) {
    const current = error instanceof ApiRequestError && error.code === 'version_conflict' ? error.currentVersion : undefined;
    if (current === undefined || fields.body !== undefined) throw error;
    note = await send(noteId, { ...fields, version: current });
  }
  rememberNote(note);
  if (fields.body !== undefined) recordBodyWrite(note.id, note.version);
  return note;
}

/** Moves or renames a note, then refreshes what shows its title and place. */
export const patchNoteMetadata = mutation(
  (noteId: string, knownVersion: number, fields: MetadataFields) => sendMetadataPatch(noteId, knownVersion, fields),
  [...METADATA_PATCH_KEYS],
);
