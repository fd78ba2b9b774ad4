import type { TreeView } from './tree-state';

const ITEM = '[role="treeitem"]';

/** Arrow keys, Home and End move between shown rows; Right and Left open, close and climb; Enter acts; the menu key and Shift+F10 open the row's menu. */
export function handleTreeKey(event: KeyboardEvent, tree: TreeView, root: HTMLElement): void {
  const target = event.target as HTMLElement;
  if (target.closest('input, textarea')) return;
  const row = target.closest<HTMLElement>(ITEM);
  if (!row) return;
  const rows = [...root.querySelectorAll<HTMLElement>(ITEM)];
  const at = rows.indexOf(row);
  const id = row.dataset.id!;
  const isFolder = row.dataset.treeRow === 'folder';
  const focus = (next: HTMLElement | undefined | null) => {
    if (!next) return;
    tree.setFocused(next.dataset.id ?? null);
    next.focus();
    next.scrollIntoView({ block: 'nearest' });
  };
  let handled = true;
  if (event.key === 'ContextMenu' || (event.key === 'F10' && event.shiftKey)) {
    tree.openMenu({ kind: isFolder ? 'folder' : 'note', id, anchor: row.firstElementChild!.getBoundingClientRect() });
  } else if (event.key === 'ArrowDown') focus(rows[at + 1]);
  else if (event.key === 'ArrowUp') focus(rows[at - 1]);
  else if (event.key === 'Home') focus(rows[0]);
  else if (event.key === 'End') focus(rows[rows.length - 1]);
  else if (event.key === 'ArrowRight' && isFolder) {
    if (!tree.open.isOpen(id)) tree.open.toggle(id, true);
    else focus(row.querySelector<HTMLElement>(`[role="group"] ${ITEM}`));
  } else if (event.key === 'ArrowLeft') {
    if (isFolder && tree.open.isOpen(id)) tree.open.toggle(id, false);
    else focus(row.parentElement?.closest<HTMLElement>(ITEM));
  } else if (event.key === 'Enter') {
    if (isFolder) tree.open.toggle(id);
    else tree.navigate(`/notes/${id}`);
  } else handled = false;
  if (handled) {
    event.preventDefault();
    event.stopPropagation();
  }
}
