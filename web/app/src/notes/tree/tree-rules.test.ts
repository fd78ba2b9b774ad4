import { describe, expect, it } from 'vitest';
import { createRoot } from 'solid-js';
import { createOpenFolders, shouldAutoOpen } from './auto-open';
import { descendantsOf, folderMayDropOn, folderMoveTargets, moveLabel, noteMoveTargets } from './move-targets';
import { checkTreeLimits } from './tree-limits';
import { isWindowed, windowRange } from './windowed-run';
import type { NoteFolder, NoteSummary } from './tree-types';

const folder = (id: string, parentId: string | null, name = id): NoteFolder => ({ id, name, parentId });
const note = (id: string): NoteSummary => ({
  id, title: id, folderId: null, version: 1, aliases: [], tags: [], createdAt: '', updatedAt: '',
});

describe('tree snapshot limits', () => {
  it.each([
    { folders: 5000, notes: 50000, error: null },
    { folders: 5001, notes: 0, error: 'Too many folders to show at once (5001, at most 5000).' },
    { folders: 0, notes: 50001, error: 'Too many notes to show at once (50001, at most 50000).' },
  ])('$folders folders and $notes notes', ({ folders, notes, error }) => {
    const tree = {
      folders: Array.from({ length: folders }, (_, i) => folder(`f${i}`, null)),
      notes: Array.from({ length: notes }, (_, i) => note(`n${i}`)),
    };
    if (error) expect(() => checkTreeLimits(tree)).toThrow(error);
    else expect(checkTreeLimits(tree)).toBe(tree);
  });
});

describe('move rules', () => {
  // a > b > c, and d at the top level.
  const folders = [folder('c', 'b'), folder('b', 'a'), folder('a', null), folder('d', null)];

  it('finds descendants at any depth, whatever the order of the list', () => {
    expect([...descendantsOf('a', folders)].sort()).toEqual(['a', 'b', 'c']);
    expect([...descendantsOf('d', folders)]).toEqual(['d']);
  });

  it.each([
    { what: 'a top-level note', current: null, labels: ['Move to a', 'Move to b', 'Move to c', 'Move to d'] },
    { what: 'a note in b', current: 'b', labels: ['Move to top level', 'Move to a', 'Move to c', 'Move to d'] },
  ])('offers $what every other place', ({ current, labels }) => {
    expect(noteMoveTargets(current, folders).map(moveLabel)).toEqual(labels);
  });

  it.each([
    { moved: 'a', labels: ['Move to d'] },
    { moved: 'b', labels: ['Move to top level', 'Move to d'] },
    { moved: 'c', labels: ['Move to top level', 'Move to a', 'Move to d'] },
  ])('never offers folder $moved its parent, itself or its descendants', ({ moved, labels }) => {
    const target = folders.find((f) => f.id === moved)!;
    expect(folderMoveTargets(target, folders).map(moveLabel)).toEqual(labels);
  });

  it.each([
    { moved: 'a', target: 'c', allowed: false },
    { moved: 'a', target: 'a', allowed: false },
    { moved: 'a', target: null, allowed: false },
    { moved: 'b', target: null, allowed: true },
    { moved: 'b', target: 'd', allowed: true },
    { moved: 'c', target: 'a', allowed: true },
  ])('drop of $moved on $target: $allowed', ({ moved, target, allowed }) => {
    expect(folderMayDropOn(folders.find((f) => f.id === moved)!, target, folders)).toBe(allowed);
  });

  it('stops walking up at a repeat in damaged parent links', () => {
    const looped = [folder('x', 'y'), folder('y', 'x'), folder('m', null)];
    expect(folderMayDropOn(looped[2]!, 'x', looped)).toBe(true);
  });
});

describe('auto-open of folders that arrived by expansion', () => {
  it.each([
    { touched: false, collapsedAll: false, arrived: true, opens: true },
    { touched: false, collapsedAll: false, arrived: false, opens: false },
    { touched: true, collapsedAll: false, arrived: true, opens: false },
    { touched: false, collapsedAll: true, arrived: true, opens: false },
  ])('touched $touched, collapsed all $collapsedAll, arrived $arrived', ({ opens, ...state }) => {
    expect(shouldAutoOpen(state)).toBe(opens);
  });

  it("keeps the user's own choice and the collapse of every folder", () => {
    createRoot((dispose) => {
      const open = createOpenFolders();
      open.rowShown('a', true);
      expect(open.isOpen('a')).toBe(true);
      open.toggle('a');
      open.rowShown('a', true);
      expect(open.isOpen('a')).toBe(false);
      open.rowShown('b', true);
      open.collapseAll();
      expect(open.anyOpen()).toBe(false);
      open.rowShown('c', true);
      expect(open.isOpen('c')).toBe(false);
      // The program may still open a folder, for instance the one a new note went into.
      open.reveal('c');
      expect(open.isOpen('c')).toBe(true);
      dispose();
    });
  });
});

describe('windowed runs of notes', () => {
  it.each([
    { count: 149, windowed: false },
    { count: 150, windowed: true },
  ])('$count notes windowed: $windowed', ({ count, windowed }) => {
    expect(isWindowed(count)).toBe(windowed);
  });

  it.each([
    { viewTop: 0, viewBottom: 640, firstPaint: true, range: { start: 0, end: 40 } },
    { viewTop: 0, viewBottom: 3200, firstPaint: true, range: { start: 0, end: 60 } },
    { viewTop: 3200, viewBottom: 3840, firstPaint: false, range: { start: 80, end: 140 } },
    { viewTop: 9000, viewBottom: 9640, firstPaint: false, range: { start: 261, end: 300 } },
  ])('view $viewTop..$viewBottom (first paint $firstPaint) builds $range', ({ range, ...view }) => {
    expect(windowRange({ count: 300, rowHeight: 32, ...view })).toEqual(range);
  });
});
