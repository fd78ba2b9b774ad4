import { api } from '../../lib/core/api/client';
import type { components } from '../../lib/core/api/generated/schema';
import { PAGE_SIZE } from '../../lib/core/api/paging';
import { cachedRead } from '../../lib/core/data/cached-read';
import { mutation } from '../../lib/core/data/mutation';
import { CREATE_TAG_KEYS, TAG_WRITE_KEYS } from '../tree/note-refresh-keys';

export type NoteTag = components['schemas']['NoteTag'];

export const noteTags = cachedRead(
  'notes:tags',
  (cursor: string | undefined) =>
    api.listNoteTags({ query: { limit: PAGE_SIZE, ...(cursor === undefined ? {} : { cursor }) } }),
);

export const createTag = mutation(
  (name: string, color: string | null) => api.createNoteTag({ body: { name, ...(color ? { color } : {}) } }),
  [...CREATE_TAG_KEYS],
);

export const updateTag = mutation(
  (tagId: string, change: { name?: string; color?: string | null }) =>
    api.updateNoteTag({ path: { tagId }, body: change }),
  [...TAG_WRITE_KEYS],
);

export const deleteTag = mutation(async (tagId: string) => void (await api.deleteNoteTag({ path: { tagId } })), [...TAG_WRITE_KEYS]);
