import { api } from '../lib/core/api/client';
import type { components } from '../lib/core/api/generated/schema';
import type { Page } from '../lib/core/api/paging';
import { readWholeList } from '../lib/core/api/whole-list';
import { cachedRead } from '../lib/core/data/cached-read';
import { mutation } from '../lib/core/data/mutation';

export type FileItem = components['schemas']['FileListingItem'];
export type FolderRef = components['schemas']['FileFolderRef'];
export type StorageUsage = components['schemas']['StorageUsage'];
export type ItemRef = { kind: 'file' | 'folder'; id: string };
export type FileSort = 'name' | 'updated_at' | 'size';
export type SortDirection = 'asc' | 'desc';

export interface ListingArgs {
  folderId: string | null;
  q: string;
  sort: FileSort;
  direction: SortDirection;
}

/** Every change refreshes these; purges and emptying the trash only the trash and the storage. */
export const CHANGE_KEYS = ['files:list', 'files:folders', 'files:storage', 'files:trash'];
export const PURGE_KEYS = ['files:trash', 'files:storage'];

export const fileListing = cachedRead('files:list', (args: ListingArgs, cursor: string | undefined) =>
  api.listFiles({
    query: {
      ...(args.folderId ? { folderId: args.folderId } : {}),
      ...(args.q ? { q: args.q } : {}),
      sort: args.sort,
      direction: args.direction,
      limit: 100,
      ...(cursor ? { cursor } : {}),
    },
  }) as Promise<Page<FileItem>>,
);

export const fileFolders = cachedRead('files:folders', () =>
  readWholeList((params) => api.listFileFolders({ query: params }) as Promise<Page<FolderRef>>),
);

export const storageUsage = cachedRead('files:storage', () => api.getFileUsage());

export const trashedFiles = cachedRead('files:trash', (cursor: string | undefined) =>
  api.listTrashedFiles({ query: { limit: 50, ...(cursor ? { cursor } : {}) } }) as Promise<Page<FileItem>>,
);
// Under the trash's key, so whatever refreshes the trash refreshes both lists.
export const trashedFileFolders = cachedRead('files:trash:folders', (cursor: string | undefined) =>
  api.listTrashedFileFolders({ query: { limit: 50, ...(cursor ? { cursor } : {}) } }) as Promise<Page<FileItem>>,
);

export const createFolder = mutation(
  (name: string, parentId: string | null) => api.createFileFolder({ body: { name, parentId } }),
  CHANGE_KEYS,
);
export const renameItem = mutation(async (item: ItemRef, name: string) => {
  if (item.kind === 'file') await api.renameFile({ path: { fileId: item.id }, body: { name } });
  else await api.renameFileFolder({ path: { folderId: item.id }, body: { name } });
}, CHANGE_KEYS);
export const moveItems = mutation(
  async (items: ItemRef[], folderId: string | null) => void (await api.moveFileItems({ body: { items, folderId } })),
  CHANGE_KEYS,
);
export const trashItems = mutation(async (items: ItemRef[]) => void (await api.trashFileItems({ body: { items } })), CHANGE_KEYS);
export const restoreItems = mutation(async (items: ItemRef[]) => void (await api.restoreFileItems({ body: { items } })), CHANGE_KEYS);
export const restoreTrashed = mutation(
  (item: ItemRef) =>
    item.kind === 'file' ? api.restoreFile({ path: { fileId: item.id } }) : api.restoreFileFolder({ path: { folderId: item.id } }),
  CHANGE_KEYS,
);
export const purgeTrashed = mutation(async (item: ItemRef) => {
  if (item.kind === 'file') await api.purgeFile({ path: { fileId: item.id } });
  else await api.purgeFileFolder({ path: { folderId: item.id } });
}, PURGE_KEYS);
export const emptyFilesTrash = mutation(async () => void (await api.emptyFilesTrash()), PURGE_KEYS);
