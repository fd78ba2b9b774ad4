import { api } from '../../lib/core/api/client';
import { PAGE_SIZE } from '../../lib/core/api/paging';
import type { components } from '../../lib/core/api/generated/schema';
import { cachedRead } from '../../lib/core/data/cached-read';
import { mutation } from '../../lib/core/data/mutation';
import { forgetRecentNote } from '../note-caches/recent-notes';
import { EMPTY_TRASH_KEYS, PURGE_KEYS } from '../tree/note-refresh-keys';

export type TrashedNote = components['schemas']['TrashedNote'];
export type TrashedFolder = components['schemas']['TrashedNoteFolder'];

const pageQuery = (cursor: string | undefined) => ({ limit: PAGE_SIZE, ...(cursor === undefined ? {} : { cursor }) });

export const trashedNotes = cachedRead(
  'notes:trash',
  (cursor: string | undefined) => api.listTrashedNotes({ query: pageQuery(cursor) }),
);

export const trashedFolders = cachedRead(
  'notes:folder-trash',
  (cursor: string | undefined) => api.listTrashedNoteFolders({ query: pageQuery(cursor) }),
);

export const purgeNote = mutation(async (noteId: string) => {
  await api.purgeNote({ path: { noteId } });
  forgetRecentNote(noteId);
}, [...PURGE_KEYS]);

export const purgeFolder = mutation(
  async (folderId: string) => void (await api.purgeNoteFolder({ path: { folderId } })),
  [...PURGE_KEYS],
);

export const emptyNotesTrash = mutation(async () => void (await api.emptyNotesTrash()), [...EMPTY_TRASH_KEYS]);
