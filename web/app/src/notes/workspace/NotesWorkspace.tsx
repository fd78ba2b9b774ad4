import { createAsync, useLocation } from '@solidjs/router';
import PanelLeft from 'lucide-solid/icons/panel-left';
import PanelRight from 'lucide-solid/icons/panel-right';
import { createSignal, onCleanup, Show, type JSX } from 'solid-js';
import type { Account } from '../../main/session/account';
import { changeSettings, shownSettings, signedInAccount } from '../../main/session/signed-in-account';
import { commandRegistry } from '../../ui/commands/app-registry';
import { Button } from '../../ui/page/Button';
import { NotesTree } from '../tree/NotesTree';
import { clampTreeWidth, DEFAULT_TREE_WIDTH, MAX_TREE_WIDTH, MIN_TREE_WIDTH, TREE_WIDTH_STEP } from './tree-width';
import { NoteSidebar } from './NoteSidebar';
import { setSidebar, sidebar, toggledSidebar } from './note-sidebar-state';
import './notes-workspace.css';

const NOTE_PATH = /^\/notes\/([0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12})$/i;

/** "Toggle side pane" and "Show outline" while the notes area is shown. */
function useSidebarCommands() {
  onCleanup(commandRegistry.registerCommands([
    {
      id: 'notes.pane.toggle', title: 'Toggle side pane', category: 'Notes', scope: 'notes',
      keys: [{ key: 'mod+alt+b' }], run: () => setSidebar(toggledSidebar(sidebar())),
    },
    {
      id: 'notes.pane.outline', title: 'Show outline', category: 'Notes', scope: 'notes',
      keys: [{ key: 'mod+alt+o' }], run: () => setSidebar(toggledSidebar(sidebar(), 'outline')),
    },
  ]));
}

const ANIMATING_MS = 300;

type NotesSettings = { treeWidth?: number; treeHidden?: boolean };
const notesOf = (account: Account) => (shownSettings(account).notes ?? {}) as NotesSettings;

function saveNotes(account: Account, change: NotesSettings) {
  void changeSettings(account, (copy) => {
    copy.notes = { ...((copy.notes as Record<string, unknown> | undefined) ?? {}), ...change };
  }).catch(() => undefined);
}

function Workspace(props: { account: Account; children?: JSX.Element }) {
  const [dragWidth, setDragWidth] = createSignal<number | null>(null);
  const [animating, setAnimating] = createSignal(false);
  const width = () => dragWidth() ?? clampTreeWidth(notesOf(props.account).treeWidth);
  const hidden = () => notesOf(props.account).treeHidden === true;
  let column!: HTMLElement;
  const location = useLocation();
  const openNote = () => NOTE_PATH.exec(location.pathname)?.[1]?.toLowerCase();
  useSidebarCommands();

  const toggle = () => {
    saveNotes(props.account, { treeHidden: !hidden() });
    setAnimating(true);
    setTimeout(() => setAnimating(false), ANIMATING_MS);
  };
  const saveWidth = (next: number) => saveNotes(props.account, { treeWidth: clampTreeWidth(next) });
  const startResize = (event: PointerEvent) => {
    const divider = event.currentTarget as HTMLElement;
    divider.setPointerCapture(event.pointerId);
    const left = column.getBoundingClientRect().left;
    const follow = (move: PointerEvent) => setDragWidth(clampTreeWidth(move.clientX - left));
    const release = () => {
      divider.removeEventListener('pointermove', follow);
      const final = dragWidth();
      if (final !== null) saveWidth(final);
      setDragWidth(null);
    };
    divider.addEventListener('pointermove', follow);
    divider.addEventListener('pointerup', release, { once: true });
    divider.addEventListener('pointercancel', release, { once: true });
  };
  const resizeKey = (event: KeyboardEvent) => {
    const steps: Record<string, number> = {
      ArrowLeft: width() - TREE_WIDTH_STEP, ArrowRight: width() + TREE_WIDTH_STEP, Home: MIN_TREE_WIDTH, End: MAX_TREE_WIDTH,
    };
    const next = steps[event.key];
    if (next === undefined) return;
    event.preventDefault();
    saveWidth(next);
  };

  return (
    <div class="notes-workspace" classList={{ animating: animating() }} data-tree-hidden={hidden() ? '' : undefined}>
      <Show when={!hidden()}>
        <aside ref={column} class="notes-tree-column" style={{ width: `${width()}px` }} aria-label="Notes list">
          <NotesTree account={props.account} />
        </aside>
        <div
          class="notes-divider"
          role="separator"
          aria-label="Resize notes list"
          aria-orientation="vertical"
          aria-valuemin={MIN_TREE_WIDTH}
          aria-valuemax={MAX_TREE_WIDTH}
          aria-valuenow={width()}
          tabIndex={0}
          onPointerDown={startResize}
          onKeyDown={resizeKey}
          onDblClick={() => saveWidth(DEFAULT_TREE_WIDTH)}
        />
      </Show>
      <section class="notes-outlet">
        <div class="notes-outlet-bar">
          <Button variant="ghost" size="icon-sm" label={hidden() ? 'Show notes list' : 'Hide notes list'} onClick={toggle}>
            <PanelLeft size={16} aria-hidden="true" />
          </Button>
          <Show when={openNote()}>
            <Button
              variant="ghost"
              size="icon-sm"
              class="notes-sidebar-toggle"
              label={sidebar().open ? 'Hide note sidebar' : 'Show note sidebar'}
              onClick={() => setSidebar(toggledSidebar(sidebar()))}
            >
              <PanelRight size={16} aria-hidden="true" />
            </Button>
          </Show>
        </div>
        {props.children}
      </section>
      <Show when={sidebar().open && openNote()} keyed>
        {(noteId) => <NoteSidebar noteId={noteId} />}
      </Show>
    </div>
  );
}

/** The notes area: the tree column beside the page the address names. */
export function NotesWorkspace(props: { children?: JSX.Element }) {
  const account = createAsync(() => signedInAccount());
  return <Show when={account()}>{(current) => <Workspace account={current()}>{props.children}</Workspace>}</Show>;
}
