import { api } from '../lib/core/api/client';
import type { components } from '../lib/core/api/generated/schema';
import type { Page } from '../lib/core/api/paging';
import { readWholeList } from '../lib/core/api/whole-list';
import { cachedRead } from '../lib/core/data/cached-read';
import { createExpansionCache } from '../lib/core/data/expansion-cache';
import { mutation } from '../lib/core/data/mutation';
import { uploadQueue } from '../lib/core/files/upload-queue';
import { onSessionEnded } from '../lib/core/api/session-ended';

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

type FolderListing = { folderId: string | null; sort: FileSort; direction: SortDirection };

const listingQuery = (params: FolderListing & { q?: string }, cursor?: string) => ({
  ...(params.folderId ? { folderId: params.folderId } : {}),
  ...(params.q ? { q: params.q } : {}),
  sort: params.sort,
  direction: params.direction,
  limit: 100,
  ...(cursor ? { cursor } : {}),
});

/** First pages of folders come from expanded listings, which bring a chain of single subfolders along. */
export const filesExpansion = createExpansionCache<FolderListing, FileItem>(
  (params, cursor) => api.listFiles({ query: listingQuery(params, cursor) }) as Promise<Page<FileItem>>,
  async (params) => (await api.listFilesExpanded({ query: listingQuery(params) })) as { folderId: string | null; page: Page<FileItem> }[],
  () => true,
);
onSessionEnded(() => filesExpansion.clear());
// A finished upload changes its folder's listing.
uploadQueue.onUploadEnded(() => filesExpansion.clear());

/** A page of a folder (its first through the expansion cache) or of a search across every folder. */
export const fileListing = cachedRead('files:list', (args: ListingArgs, cursor: string | undefined) =>
  args.q
    ? (api.listFiles({ query: listingQuery(args, cursor) }) as Promise<Page<FileItem>>)
    : filesExpansion.read({ folderId: args.folderId, sort: args.sort, direction: args.direction }, cursor),
);

/** A write to the tree: pages that expansions brought along are stale after it. */
function treeChange<A extends unknown[], R>(write: (...args: A) => Promise<R>) {
  return mutation(async (...args: A) => {
    try {
      return await write(...args);
    } finally {
      filesExpansion.clear();
    }
  }, CHANGE_KEYS);
}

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

export const createFolder = treeChange((name: string, parentId: string | null) => api.createFileFolder({ body: { name, parentId } }));
export const renameItem = treeChange(async (item: ItemRef, name: string) => {
  if (item.kind === 'file') await api.renameFile({ path: { fileId: item.id }, body: { name } });
  else await api.renameFileFolder({ path: { folderId: item.id }, body: { name } });
});
export const moveItems = treeChange(
  async (items: ItemRef[], folderId: string | null) => void (await api.moveFileItems({ body: { items, folderId } })),
);
export const trashItems = treeChange(async (items: ItemRef[]) => void (await api.trashFileItems({ body: { items } })));
export const restoreItems = treeChange(async (items: ItemRef[]) => void (await api.restoreFileItems({ body: { items } })));
export const restoreTrashed = treeChange((item: ItemRef) =>
  item.kind === 'file' ? api.restoreFile({ path: { fileId: item.id } }) : api.restoreFileFolder({ path: { folderId: item.id } }),
);
export const purgeTrashed = mutation(async (item: ItemRef) => {
  if (item.kind === 'file') await api.purgeFile({ path: { fileId: item.id } });
  else await api.purgeFileFolder({ path: { folderId: item.id } });
}, PURGE_KEYS);
export const emptyFilesTrash = mutation(async () => void (await api.emptyFilesTrash()), PURGE_KEYS);
