import type { ListingItem, NoteTree } from './tree-types';

type NoteChange = { gone: true } | { gone: false; title: string; folderId: string | null };
type FolderChange = { gone: true } | { gone: false; name: string; parentId: string | null };

/** How the local copy of the snapshot differs from the server's, per note and per folder. */
export interface TreeDiff {
  notes: Map<string, NoteChange>;
  folders: Map<string, FolderChange>;
  /** Items whose local container differs from the server's, by their local container (null = top level). */
  movedInto: Map<string | null, ListingItem[]>;
}

export function diffTrees(server: NoteTree, local: NoteTree): TreeDiff {
  const diff: TreeDiff = { notes: new Map(), folders: new Map(), movedInto: new Map() };
  const arrive = (container: string | null, item: ListingItem) => {
    const list = diff.movedInto.get(container) ?? [];
    list.push(item);
    diff.movedInto.set(container, list);
  };
  const localNotes = new Map(local.notes.map((note) => [note.id, note]));
  for (const note of server.notes) {
    const mine = localNotes.get(note.id);
    if (!mine) diff.notes.set(note.id, { gone: true });
    else if (mine.title !== note.title || mine.folderId !== note.folderId) {
      diff.notes.set(note.id, { gone: false, title: mine.title, folderId: mine.folderId });
      if (mine.folderId !== note.folderId) arrive(mine.folderId, { kind: 'note', id: note.id, title: mine.title, folderId: mine.folderId });
    }
  }
  const localFolders = new Map(local.folders.map((folder) => [folder.id, folder]));
  for (const folder of server.folders) {
    const mine = localFolders.get(folder.id);
    if (!mine) diff.folders.set(folder.id, { gone: true });
    else if (mine.name !== folder.name || mine.parentId !== folder.parentId) {
      diff.folders.set(folder.id, { gone: false, name: mine.name, parentId: mine.parentId });
      if (mine.parentId !== folder.parentId) arrive(mine.parentId, { kind: 'folder', id: folder.id, name: mine.name, parentId: mine.parentId });
    }
  }
  return diff;
}

/**
 * A listing of `folderId` as the local copy has it: gone and moved-away items
 * are dropped, renamed ones keep their place with the new text, and items
 * moved in are added (notes at the end, folders after the last folder).
 */
export function overlayListing(items: readonly ListingItem[], folderId: string | null, diff: TreeDiff): ListingItem[] {
  if (diff.notes.size === 0 && diff.folders.size === 0) return items as ListingItem[];
  const shown: ListingItem[] = [];
  for (const item of items) {
    if (item.kind === 'note') {
      const change = diff.notes.get(item.id);
      if (!change) shown.push(item);
      else if (!change.gone && change.folderId === folderId) shown.push({ ...item, title: change.title });
    } else {
      const change = diff.folders.get(item.id);
      if (!change) shown.push(item);
      else if (!change.gone && change.parentId === folderId) shown.push({ ...item, name: change.name });
    }
  }
  const present = new Set(shown.map((item) => item.id));
  const arriving = (diff.movedInto.get(folderId) ?? []).filter((item) => !present.has(item.id));
  const folders = arriving.filter((item) => item.kind === 'folder');
  const notes = arriving.filter((item) => item.kind === 'note');
  let lastFolder = -1;
  shown.forEach((item, index) => {
    if (item.kind === 'folder') lastFolder = index;
  });
  shown.splice(lastFolder + 1, 0, ...folders);
  shown.push(...notes);
  return shown;
}
