import { describe, expect, it, vi } from 'vitest';

const made: { name: string; parentId: string | null }[] = [];
vi.mock('./file-requests', () => ({
  createFolder: vi.fn(async (name: string, parentId: string | null) => {
    made.push({ name, parentId });
    return { id: `id-${made.length}` };
  }),
}));
const { pickedFiles, placeInFolders } = await import('./folder-upload');
const { moveRefusal } = await import('./move-rules');

const picked = (path: string) => Object.assign(new File(['x'], path.split('/').pop()!), { webkitRelativePath: path });

describe('uploading a folder', () => {
  it('creates a three-level tree parents first, skips system files and files each in its own folder', async () => {
    const files = pickedFiles([picked('Course/a.pdf'), picked('Course/Week 1/Day 1/b.pdf'), picked('Course/Week 1/.DS_Store'),
      picked('Course/Week 1/c.pdf'), picked('Course/Thumbs.db')]);
    expect(files.map((entry) => entry.file.name)).toEqual(['a.pdf', 'b.pdf', 'c.pdf']);
    const placed = await placeInFolders(files, 'target');
    expect(made).toEqual([
      { name: 'Course', parentId: 'target' },
      { name: 'Week 1', parentId: 'id-1' },
      { name: 'Day 1', parentId: 'id-2' },
    ]);
    expect(placed.map((entry) => entry.folderId)).toEqual(['id-1', 'id-3', 'id-2']);
  });
});

describe('moving', () => {
  const folders = [
    { id: 'a', name: 'A', parentId: null },
    { id: 'b', name: 'B', parentId: 'a' },
    { id: 'c', name: 'C', parentId: null },
  ];
  it.each([
    [[], 'c', 'Choose something to move.'],
    [[{ kind: 'folder' as const, id: 'a' }], 'b', 'A folder cannot go into itself or one of its subfolders.'],
    [[{ kind: 'folder' as const, id: 'a' }], 'a', 'A folder cannot go into itself or one of its subfolders.'],
    [[{ kind: 'folder' as const, id: 'b' }], 'a', 'Everything is in this folder already.'],
    [[{ kind: 'folder' as const, id: 'b' }], 'c', null],
    [[{ kind: 'folder' as const, id: 'b' }], null, null],
  ])('%j into %s: %s', (items, target, refusal) => {
    expect(moveRefusal(items, target, folders)).toBe(refusal);
  });
});
