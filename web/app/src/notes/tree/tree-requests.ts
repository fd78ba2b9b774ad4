import { api } from '../../lib/core/api/client';
import { onSessionEnded } from '../../lib/core/api/session-ended';
import { cachedRead } from '../../lib/core/data/cached-read';
import { createExpansionCache } from '../../lib/core/data/expansion-cache';
import { mutation } from '../../lib/core/data/mutation';
import { forgetRecentNote } from '../note-caches/recent-notes';
import { registerAccountCache } from '../../lib/core/data/account-scoped';
import {
  CREATE_NOTE_KEYS, FOLDER_TRASH_KEYS, FOLDER_WRITE_KEYS, NOTE_TRASH_KEYS,
} from './note-refresh-keys';
import { checkTreeLimits } from './tree-limits';
import type { ListingPage, ListingParams, NoteTree } from './tree-types';

const LISTING_LIMIT = 100;

const listingQuery = (params: ListingParams, cursor?: string) => ({
  ...(params.folderId === null ? {} : { folderId: params.folderId }),
  order: params.order,
  foldersFirst: params.foldersFirst,
  limit: LISTING_LIMIT,
  ...(cursor === undefined ? {} : { cursor }),
});

/** First pages of folders that an expanded listing brought along; the top level always expands. */
export const folderExpansion = createExpansionCache<ListingParams, ListingPage['items'][number]>(
  (params, cursor) => api.listNoteChildren({ query: listingQuery(params, cursor) }),
  async (params) => await api.listNoteChildrenExpanded({ query: listingQuery(params) }),
  (params) => params.folderId === null,
);
onSessionEnded(() => folderExpansion.clear());
registerAccountCache(() => folderExpansion.clear());

let snapshotReads = 0;

/** Every live folder and note summary; a refresh of it also forgets the expanded pages waiting. */
export const noteTree = cachedRead('notes:tree', async (): Promise<NoteTree> => {
  if (snapshotReads++ > 0) folderExpansion.clear();
  return checkTreeLimits(await api.getNoteTree());
});

/** One page of a folder listing, the first through the expansion cache. */
export const folderListingPage = cachedRead(
  'notes:tree:children',
  (params: ListingParams, cursor: string | undefined): Promise<ListingPage> => folderExpansion.read(params, cursor),
);

export const createNote = mutation(
  (body: { folderId: string | null; title?: string; templateId?: string }) => api.createNote({ body }),
  [...CREATE_NOTE_KEYS],
);

export const createFolder = mutation(
  (name: string, parentId: string | null) => api.createNoteFolder({ body: { name, parentId } }),
  [...FOLDER_WRITE_KEYS],
);

export const renameFolder = mutation(
  (folderId: string, name: string) => api.renameNoteFolder({ path: { folderId }, body: { name } }),
  [...FOLDER_WRITE_KEYS],
);

export const moveFolder = mutation(
  (folderId: string, parentId: string | null) =>
    api.moveNoteFolder({ path: { folderId }, body: { parentId } }),
  [...FOLDER_WRITE_KEYS],
);

export const trashNote = mutation(async (noteId: string) => {
  await api.trashNote({ path: { noteId } });
  forgetRecentNote(noteId);
}, [...NOTE_TRASH_KEYS]);

export const restoreNote = mutation(
  (noteId: string) => api.restoreNote({ path: { noteId } }),
  [...FOLDER_TRASH_KEYS],
);

export const trashFolder = mutation(
  async (folderId: string) => void (await api.trashNoteFolder({ path: { folderId } })),
  [...FOLDER_TRASH_KEYS],
);

export const restoreFolder = mutation(
  (folderId: string) => api.restoreNoteFolder({ path: { folderId } }),
  [...FOLDER_TRASH_KEYS],
);
