import { useLocation } from '@solidjs/router';
import FilePlus from 'lucide-solid/icons/file-plus';
import FolderPlus from 'lucide-solid/icons/folder-plus';
import FoldVertical from 'lucide-solid/icons/chevrons-down-up';
import Network from 'lucide-solid/icons/network';
import Tags from 'lucide-solid/icons/tags';
import Trash2 from 'lucide-solid/icons/trash';
import { createSignal, ErrorBoundary, Show, Suspense } from 'solid-js';
import { errorText } from '../../lib/core/api/error-text';
import { refresh } from '../../lib/core/data/refresh';
import type { Account } from '../../main/session/account';
import { LoadingLine } from '../../ui/data/LoadingLine';
import { Button } from '../../ui/page/Button';
import { createDragState } from './drag-moves';
import { FolderListing } from './FolderListing';
import { useNotesCommands } from './notes-commands';
import { SortMenu } from './SortMenu';
import { handleTreeKey } from './tree-keyboard';
import { TreeMenu } from './TreeMenu';
import { createTreeState, noteIdInPath, TreeContext, type MenuRequest, type TreeView } from './tree-state';
import './notes-tree.css';

let lastNotePath = '/notes';

/** The notes tree column: header buttons, the action error line and the folder tree. */
export function NotesTree(props: { account: Account }) {
  const state = createTreeState(() => props.account);
  const location = useLocation();
  const [menu, setMenu] = createSignal<MenuRequest | null>(null);
  const [moveMenu, setMoveMenu] = createSignal<MenuRequest | null>(null);
  const closer = (set: typeof setMenu) => (closing: MenuRequest | null) => set((current) => (current === closing ? null : current));
  let scroller: HTMLDivElement | undefined;
  let root: HTMLDivElement | undefined;
  const tree: TreeView = {
    ...state,
    drag: createDragState({ folders: state.folders, notes: state.notes }),
    openMenu: (request) => {
      setMenu(null);
      queueMicrotask(() => setMenu(request));
    },
    scroller: () => scroller,
  };
  useNotesCommands(() => tree.actions.newNote(null));
  const onTrashPage = () => location.pathname.startsWith('/notes/trash');
  const toggleTrash = () => {
    if (onTrashPage()) tree.navigate(lastNotePath);
    else {
      lastNotePath = noteIdInPath(location.pathname) ? location.pathname : '/notes';
      tree.navigate('/notes/trash');
    }
  };

  return (
    <TreeContext.Provider value={tree}>
      <div class="notes-tree">
        <div class="notes-tree-header" role="toolbar" aria-label="Notes">
          <Button variant="ghost" size="icon-sm" label="New note" onClick={() => void tree.actions.newNote(null)}>
            <FilePlus size={16} aria-hidden="true" />
          </Button>
          <Button variant="ghost" size="icon-sm" label="New folder" onClick={() => void tree.actions.newFolder(null)}>
            <FolderPlus size={16} aria-hidden="true" />
          </Button>
          <Button variant="ghost" size="icon-sm" label="Graph view" onClick={() => tree.navigate('/notes/graph')}>
            <Network size={16} aria-hidden="true" />
          </Button>
          <Button variant="ghost" size="icon-sm" label="Manage tags" onClick={() => tree.navigate('/notes/tags')}>
            <Tags size={16} aria-hidden="true" />
          </Button>
          <Button variant="ghost" size="icon-sm" label="Trash" pressed={onTrashPage()} onClick={toggleTrash}>
            <Trash2 size={16} aria-hidden="true" />
          </Button>
          <SortMenu account={props.account} order={tree.settings().order} foldersFirst={tree.settings().foldersFirst} />
          <Button variant="ghost" size="icon-sm" label="Collapse all folders" disabled={!tree.open.anyOpen()}
            onClick={() => tree.open.collapseAll()}>
            <FoldVertical size={16} aria-hidden="true" />
          </Button>
        </div>
        <Show when={tree.actionError()}>
          <p class="notes-tree-error form-error" role="alert">{tree.actionError()}</p>
        </Show>
        <ErrorBoundary
          fallback={(error, reset) => (
            <div class="tree-failure" role="alert">
              <span>Could not load notes: {errorText(error)}</span>
              <Button size="sm" onClick={() => { void refresh('notes:tree'); reset(); }}>Retry</Button>
            </div>
          )}
        >
          <Suspense fallback={<div class="tree-loading muted"><LoadingLine what="notes" inline /></div>}>
            <Show when={tree.local()}>
              <div
                ref={scroller}
                class="notes-tree-scroll"
                classList={{ 'drop-target': tree.drag.dragged() !== null && tree.drag.target() === null }}
                onContextMenu={(event) => {
                  if ((event.target as HTMLElement).closest('[data-tree-row]')) return;
                  event.preventDefault();
                  tree.openMenu({ kind: 'empty', anchor: new DOMRect(event.clientX, event.clientY, 0, 0) });
                }}
                onDragOver={(event) => {
                  if ((event.target as HTMLElement).closest('[data-tree-row]')) tree.drag.leave(null);
                  else tree.drag.over(event, null);
                }}
                onDrop={(event) => {
                  event.preventDefault();
                  if ((event.target as HTMLElement).closest('[data-tree-row]')) return tree.drag.end();
                  const item = tree.drag.drop(null);
                  if (item?.kind === 'note') void tree.actions.moveNote(item.id, null);
                  else if (item?.kind === 'folder') void tree.actions.moveFolder(item.id, null);
                }}
              >
                <div
                  ref={root}
                  role="tree"
                  aria-label="Notes and folders"
                  class="tree-root"
                  tabIndex={tree.focused() ? -1 : 0}
                  onFocus={(event) => {
                    if (event.target !== event.currentTarget) return;
                    root?.querySelector<HTMLElement>('[role="treeitem"]')?.focus();
                  }}
                  onKeyDown={(event) => root && handleTreeKey(event, tree, root)}
                >
                  <FolderListing folderId={null} level={1} />
                </div>
                <div class="tree-spare" aria-hidden="true" />
              </div>
            </Show>
          </Suspense>
        </ErrorBoundary>
        <TreeMenu tree={tree} request={menu()} onClose={closer(setMenu)} onMoveMenu={setMoveMenu} />
        <TreeMenu tree={tree} request={moveMenu()} onClose={closer(setMoveMenu)} onMoveMenu={setMoveMenu} />
      </div>
    </TreeContext.Provider>
  );
}
