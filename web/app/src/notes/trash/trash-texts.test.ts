import { describe, expect, it } from 'vitest';
import { emptyTrashCounts, trashedContents } from './trash-texts';

describe('notes trash texts', () => {
  it.each([
    { notes: 0, folders: 0, text: 'empty' },
    { notes: 1, folders: 0, text: '1 note' },
    { notes: 0, folders: 2, text: '2 subfolders' },
    { notes: 3, folders: 1, text: '3 notes, 1 subfolder' },
  ])('$notes notes and $folders subfolders read "$text"', ({ notes, folders, text }) => {
    expect(trashedContents(notes, folders)).toBe(text);
  });

  it('counts the loaded rows of each list, with "+" for a list that has more pages', () => {
    expect(emptyTrashCounts([
      { count: 2, more: false, singular: 'folder' },
      { count: 20, more: true, singular: 'note' },
    ])).toEqual(['2 folders', '20+ notes']);
    expect(emptyTrashCounts([
      { count: 0, more: false, singular: 'folder' },
      { count: 1, more: false, singular: 'note' },
    ])).toEqual(['1 note']);
  });
});
