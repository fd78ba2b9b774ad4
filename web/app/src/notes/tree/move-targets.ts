import type { NoteFolder } from './tree-types';

/** The folder and every folder below it, found by adding children until nothing changes. */
export function descendantsOf(folderId: string, folders: readonly NoteFolder[]): Set<string> {
  const found = new Set([folderId]);
  let grew = true;
  while (grew) {
    grew = false;
    for (const folder of folders) {
      if (folder.parentId !== null && found.has(folder.parentId) && !found.has(folder.id)) {
        found.add(folder.id);
        grew = true;
      }
    }
  }
  return found;
}

/** A move target: a folder, or null for the top level. */
export type MoveTarget = { id: string | null; name: string };

function byName(a: NoteFolder, b: NoteFolder) {
  return a.name.localeCompare(b.name, undefined, { sensitivity: 'base' }) || a.id.localeCompare(b.id);
}

/** Where a note may move: the top level and every folder, except the one it is in. */
export function noteMoveTargets(currentFolderId: string | null, folders: readonly NoteFolder[]): MoveTarget[] {
  const targets: MoveTarget[] = currentFolderId === null ? [] : [{ id: null, name: '' }];
  for (const folder of [...folders].sort(byName)) {
    if (folder.id !== currentFolderId) targets.push({ id: folder.id, name: folder.name });
  }
  return targets;
}

/** Where a folder may move: the top level and every folder except its parent, itself and its descendants. */
export function folderMoveTargets(folder: NoteFolder, folders: readonly NoteFolder[]): MoveTarget[] {
  const excluded = descendantsOf(folder.id, folders);
  const targets: MoveTarget[] = folder.parentId === null ? [] : [{ id: null, name: '' }];
  for (const other of [...folders].sort(byName)) {
    if (!excluded.has(other.id) && other.id !== folder.parentId) targets.push({ id: other.id, name: other.name });
  }
  return targets;
}

/**
 * Whether the dragged folder may drop on `targetId` (null = top level): not on
 * its parent, and walking up from the target (stopping at a repeat) never
 * meets the folder itself.
 */
export function folderMayDropOn(folder: NoteFolder, targetId: string | null, folders: readonly NoteFolder[]): boolean {
  if (targetId === folder.parentId) return false;
  const parents = new Map(folders.map((f) => [f.id, f.parentId]));
  const seen = new Set<string>();
  let at: string | null | undefined = targetId;
  while (at !== null && at !== undefined && !seen.has(at)) {
    if (at === folder.id) return false;
    seen.add(at);
    at = parents.get(at);
  }
  return true;
}

/** The label of a move menu item. */
export function moveLabel(target: MoveTarget): string {
  return target.id === null ? 'Move to top level' : `Move to ${target.name}`;
}
