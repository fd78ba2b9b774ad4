import type { components } from '../../lib/core/api/generated/schema';
import type { Page } from '../../lib/core/api/paging';

export type NoteFolder = components['schemas']['NoteFolder'];
export type NoteSummary = components['schemas']['NoteSummary'];
export type NoteTree = components['schemas']['NoteTree'];
export type ListingItem = components['schemas']['NoteListingItem'];
export type ListingPage = Page<ListingItem>;

export type TreeOrder = 'name_asc' | 'name_desc' | 'modified_desc' | 'modified_asc' | 'created_desc' | 'created_asc';

/** What identifies one folder listing: the folder (null = top level) and the order it is shown in. */
export interface ListingParams {
  folderId: string | null;
  order: TreeOrder;
  foldersFirst: boolean;
}

/** A row of the tree: a folder or a note. */
export type TreeItemRef = { kind: 'folder'; id: string } | { kind: 'note'; id: string };
