import type { FolderRef, ItemRef } from './file-requests';

/**
 * Why the items cannot move into `target` (null: the top level), or null:
 * nothing chosen, every item already there, or a folder into itself or one
 * of its subfolders.
 */
export function moveRefusal(items: readonly ItemRef[], target: string | null, folders: readonly FolderRef[], parentOf?: (item: ItemRef) => string | null | undefined): string | null {
  if (items.length === 0) return 'Choose something to move.';
  const byId = new Map(folders.map((folder) => [folder.id, folder]));
  const chain = new Set<string>();
  for (let id = target; id && !chain.has(id); id = byId.get(id)?.parentId ?? null) chain.add(id);
  for (const item of items)
    if (item.kind === 'folder' && chain.has(item.id)) return 'A folder cannot go into itself or one of its subfolders.';
  const where = parentOf ?? ((item: ItemRef) => (item.kind === 'folder' ? byId.get(item.id)?.parentId ?? null : undefined));
  if (items.every((item) => where(item) === target)) return 'Everything is in this folder already.';
  return null;
}
