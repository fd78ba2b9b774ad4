import { DropdownMenu } from '@kobalte/core/dropdown-menu';
import { For, Match, Show, Switch } from 'solid-js';
import { openInWorkspace } from '../workspace/workspace-store';
import { folderMoveTargets, moveLabel, noteMoveTargets } from './move-targets';
import type { MenuRequest, TreeView } from './tree-state';

/**
 * The one menu of the tree, opened at a row (its options button, a right
 * click, the menu key) or at the empty area. Closing it gives focus back to
 * the row it was opened for, unless a rename field took it.
 */
export function TreeMenu(props: {
  tree: TreeView;
  request: MenuRequest | null;
  onClose: (request: MenuRequest | null) => void;
  onMoveMenu: (request: MenuRequest) => void;
}) {
  const tree = props.tree;
  const request = () => props.request;
  const note = () => (request()?.kind === 'note' && request()?.id ? tree.notes().get(request()!.id!) : undefined);
  const folder = () => (request()?.id ? tree.folders().get(request()!.id!) : undefined);
  const moveTargets = () => {
    const id = request()?.id;
    if (!id) return [];
    const all = [...tree.folders().values()];
    const asNote = tree.notes().get(id);
    if (asNote) return noteMoveTargets(asNote.folderId, all);
    const asFolder = tree.folders().get(id);
    return asFolder ? folderMoveTargets(asFolder, all) : [];
  };
  let forRow: string | undefined;
  /** Focus that comes back to the menu's anchor goes on to the row the menu was opened for. */
  const returnFocus = () => {
    if (tree.renaming() || !forRow) return;
    document.querySelector<HTMLElement>(`[data-tree-row][data-id="${CSS.escape(forRow)}"]`)?.focus();
  };
  const item = (label: string, run: () => void, danger = false) => (
    <DropdownMenu.Item class="menu-item" classList={{ 'menu-danger': danger }} onSelect={run}>{label}</DropdownMenu.Item>
  );
  const move = () => {
    const current = request()!;
    setTimeout(() => props.onMoveMenu({ ...current, kind: 'move' }), 0);
  };
  const rename = (kind: 'note' | 'folder') => {
    const id = request()!.id!;
    setTimeout(() => tree.setRenaming({ item: { kind, id } }), 0);
  };
  return (
    <DropdownMenu
      open={request() !== null}
      onOpenChange={(open) => !open && props.onClose(request())}
      getAnchorRect={() => {
        const anchor = request()?.anchor;
        return anchor ? { x: anchor.x, y: anchor.y, width: anchor.width, height: anchor.height } : undefined;
      }}
      placement="bottom-start"
    >
      <DropdownMenu.Trigger as="span" class="tree-menu-anchor" tabIndex={-1} aria-hidden="true" onFocus={returnFocus} />
      <DropdownMenu.Portal>
        <DropdownMenu.Content
          class="menu"
          aria-labelledby={request()?.kind === 'move' ? 'tree-move-menu-title' : undefined}
          onOpenAutoFocus={() => (forRow = request()?.id)}
          onCloseAutoFocus={(event) => {
            event.preventDefault();
            setTimeout(returnFocus, 0);
          }}
        >
          <Switch>
            <Match when={request()?.kind === 'empty'}>
              {item('New note', () => void tree.actions.newNote(null))}
              {item('New folder', () => void tree.actions.newFolder(null))}
            </Match>
            <Match when={note()}>
              {(current) => (
                <>
                  {item('Open in new tab', () => openInWorkspace({ noteId: current().id, newTab: true }))}
                  {item('Open in split right', () => openInWorkspace({ noteId: current().id, split: 'right' }))}
                  {item('Open in split down', () => openInWorkspace({ noteId: current().id, split: 'down' }))}
                  <DropdownMenu.Separator class="menu-separator" />
                  {item('New note from this note', () => void tree.actions.newNote(current().folderId, current().id))}
                  {item('Rename', () => rename('note'))}
                  {item('Assign shortcut…', () => {
                    const query = new URLSearchParams({ assign: 'notes.open', id: current().id, title: current().title });
                    tree.navigate(`/account/shortcuts?${query}`);
                  })}
                  {item('Move to...', move)}
                  <DropdownMenu.Separator class="menu-separator" />
                  {item('Move to trash', () => void tree.actions.trashNote(current().id), true)}
                </>
              )}
            </Match>
            <Match when={request()?.kind === 'folder' && folder()}>
              {(current) => (
                <>
                  {item('New note', () => void tree.actions.newNote(current().id))}
                  {item('New subfolder', () => void tree.actions.newFolder(current().id))}
                  {item('Rename', () => rename('folder'))}
                  {item('Move to...', move)}
                  <DropdownMenu.Separator class="menu-separator" />
                  {item('Move to trash', () => void tree.actions.trashFolder(current().id), true)}
                </>
              )}
            </Match>
            <Match when={request()?.kind === 'move'}>
              <DropdownMenu.Group>
                <DropdownMenu.GroupLabel class="menu-hint" id="tree-move-menu-title">Move to</DropdownMenu.GroupLabel>
                <For each={moveTargets()}>
                  {(target) =>
                    item(moveLabel(target), () => {
                      const id = request()!.id!;
                      if (tree.notes().has(id)) void tree.actions.moveNote(id, target.id);
                      else void tree.actions.moveFolder(id, target.id);
                    })
                  }
                </For>
                <Show when={moveTargets().length === 0}>
                  <DropdownMenu.Item class="menu-item" disabled>No other folders</DropdownMenu.Item>
                </Show>
              </DropdownMenu.Group>
            </Match>
          </Switch>
        </DropdownMenu.Content>
      </DropdownMenu.Portal>
    </DropdownMenu>
  );
}
