import type { NoteTree } from './tree-types';

export const MAX_FOLDERS = 5000;
export const MAX_NOTES = 50000;

/** Refuses a snapshot too large to show at once, naming what overflowed. */
export function checkTreeLimits(tree: NoteTree): NoteTree {
  const over = (kind: string, count: number, limit: number) =>
    new Error(`Too many ${kind} to show at once (${count}, at most ${limit}).`);
  if (tree.folders.length > MAX_FOLDERS) throw over('folders', tree.folders.length, MAX_FOLDERS);
  if (tree.notes.length > MAX_NOTES) throw over('notes', tree.notes.length, MAX_NOTES);
  return tree;
}
