import { describe, expect, it } from 'vitest';
import { diffTrees, overlayListing } from './tree-overlay';
import type { ListingItem, NoteTree } from './tree-types';

const summary = (id: string, title: string, folderId: string | null) => ({
  id, title, folderId, version: 1, aliases: [], tags: [], createdAt: '', updatedAt: '',
});
const server: NoteTree = {
  folders: [
    { id: 'f1', name: 'One', parentId: null },
    { id: 'f2', name: 'Two', parentId: null },
    { id: 'f3', name: 'Three', parentId: 'f1' },
  ],
  notes: [summary('n1', 'Alpha', null), summary('n2', 'Beta', null), summary('n3', 'Gamma', 'f1')],
};
const topLevel: ListingItem[] = [
  { kind: 'folder', id: 'f1', name: 'One', parentId: null },
  { kind: 'folder', id: 'f2', name: 'Two', parentId: null },
  { kind: 'note', id: 'n1', title: 'Alpha', folderId: null },
  { kind: 'note', id: 'n2', title: 'Beta', folderId: null },
];
const labels = (items: ListingItem[]) => items.map((item) => item.name ?? item.title);

describe('optimistic overlay of a listing', () => {
  it.each([
    {
      what: 'a rename keeps the place with the new text',
      local: { ...server, notes: server.notes.map((n) => (n.id === 'n1' ? { ...n, title: 'Zed' } : n)) },
      shown: ['One', 'Two', 'Zed', 'Beta'],
    },
    {
      what: 'a trashed note and a trashed folder are dropped',
      local: { folders: server.folders.filter((f) => f.id !== 'f2'), notes: server.notes.filter((n) => n.id !== 'n2') },
      shown: ['One', 'Alpha'],
    },
    {
      what: 'a note moved away is dropped',
      local: { ...server, notes: server.notes.map((n) => (n.id === 'n1' ? { ...n, folderId: 'f2' } : n)) },
      shown: ['One', 'Two', 'Beta'],
    },
    {
      what: 'a note moved in goes last and a folder moved in goes after the last folder',
      local: {
        folders: server.folders.map((f) => (f.id === 'f3' ? { ...f, parentId: null } : f)),
        notes: server.notes.map((n) => (n.id === 'n3' ? { ...n, folderId: null } : n)),
      },
      shown: ['One', 'Two', 'Three', 'Alpha', 'Beta', 'Gamma'],
    },
  ])('$what', ({ local, shown }) => {
    expect(labels(overlayListing(topLevel, null, diffTrees(server, local)))).toEqual(shown);
  });

  it('puts a folder moved into a listing without folders first', () => {
    const local = { ...server, folders: server.folders.map((f) => (f.id === 'f2' ? { ...f, parentId: 'f1' } : f)) };
    const inOne: ListingItem[] = [{ kind: 'note', id: 'n3', title: 'Gamma', folderId: 'f1' }];
    expect(labels(overlayListing(inOne, 'f1', diffTrees(server, local)))).toEqual(['Two', 'Gamma']);
  });

  it('leaves an unchanged listing as it is', () => {
    expect(overlayListing(topLevel, null, diffTrees(server, server))).toBe(topLevel);
  });
});
