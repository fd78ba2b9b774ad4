/**
 * The middle of the notes workspace: tab groups laid out in splits, each with
 * its tab bar and the editor of its active note. The address follows the
 * focused group's active note and a note the address names opens in the
 * focused group; a note active in several groups edits only in the focused
 * one (the others offer "Edit here").
 */
import { createAsync, useLocation, useNavigate } from '@solidjs/router';
import Pin from 'lucide-solid/icons/pin';
import X from 'lucide-solid/icons/x';
import { createEffect, For, lazy, Match, on, onCleanup, Show, Switch } from 'solid-js';
import { shownSettings, signedInAccount } from '../../main/session/signed-in-account';
import { commandRegistry } from '../../ui/commands/app-registry';
import type { Command } from '../../ui/commands/command-types';
import { Button } from '../../ui/page/Button';
import { noteRead } from '../editor/note-read';
import { readEditorSettings } from '../editor/surface/editor-settings';
import { noteTree } from '../tree/tree-requests';
import { CreateNotePrompt } from './CreateNotePrompt';
import { GroupMenu, HistoryButtons, NextGroupButton } from './GroupBarButtons';
import { barMark, dropOnBar, dropOnBody, overBar, overBody, setZoneMark, startTabDrag, zoneMark } from './tab-drops';
import { TabMenu } from './TabMenu';
import { GroupNote } from './GroupNote';
import { rememberShownNote, setOpenDialog } from './finder-state';
import { NoteSearchDialog } from './NoteSearchDialog';
import { QuickSwitcher } from './QuickSwitcher';
import {
  closeGroup, closeTab, cycleGroup, focusedGroup, focusGroup, goHistory, type Group, groupById, groupsOf, type LayoutNode, openNote,
  equalSizes, prune, reopenClosed, resize, setMode, split, toggleStacked, togglePin,
} from './layout-model';
import { addressOf, noteOfAddress } from './workspace-address';
import { closedTabs, flushWorkspace, layout, setClosed, setLayout, startWorkspace } from './workspace-store';

function nodeById(node: LayoutNode, id: string): LayoutNode | undefined {
  if (node.id === id) return node;
  if (node.kind === 'group') return undefined;
  for (const child of node.children) {
    const found = nodeById(child, id);
    if (found) return found;
  }
  return undefined;
}

function useWorkspaceCommands() {
  const account = createAsync(() => signedInAccount());
  const inFocused = (change: (group: Group) => void) => () => change(focusedGroup(layout()));
  const stepTab = (step: 1 | -1) => inFocused((group) => {
    if (group.tabs.length === 0) return;
    const at = group.active ? group.tabs.indexOf(group.active) : step === 1 ? -1 : group.tabs.length;
    setLayout(openNote(layout(), group.id, group.tabs[(at + step + group.tabs.length) % group.tabs.length]!));
  });
  const command = (id: string, title: string, keys: string[], run: () => void): Command => ({
    id, title, category: 'Notes', scope: 'notes', keys: keys.map((key) => ({ key })), run,
  });
  const commands: Command[] = [
    command('notes.mode.toggle', 'Toggle Live Preview and Source', ['mod+e'], inFocused((group) => {
      const current = group.mode ?? (readEditorSettings(shownSettings(account()).notes).livePreview ? 'live' : 'source');
      setLayout(setMode(layout(), group.id, current === 'live' ? 'source' : 'live'));
    })),
    command('notes.rename', 'Rename note', ['f2'], () => {
      const title = document.querySelector<HTMLInputElement>('.note-group[data-focused] .note-editor-title');
      title?.focus();
      title?.select();
    }),
    command('notes.switcher.open', 'Quick switcher', ['mod+o'], () => setOpenDialog('switcher')),
    command('notes.search.open', 'Search all notes', ['mod+shift+f'], () => setOpenDialog('search')),
    command('notes.tab.close', 'Close tab', ['alt+w', 'mod+; w'], inFocused((group) => {
      if (group.active) setLayout(...closeTab(layout(), group.id, group.active));
    })),
    command('notes.tab.reopen', 'Reopen closed tab', ['alt+shift+t', 'mod+; t'], () => {
      const known = new Set(tree()?.notes.map((note) => note.id.toLowerCase()));
      const [next, stack] = reopenClosed(layout(), closedTabs(), (id) => known.has(id));
      setClosed(stack);
      setLayout(next);
    }),
    command('notes.tab.next', 'Next tab', ['alt+]', 'mod+; ]'], stepTab(1)),
    command('notes.tab.previous', 'Previous tab', ['alt+[', 'mod+; ['], stepTab(-1)),
    ...Array.from({ length: 9 }, (_, i) => command(`notes.tab.go-${i + 1}`, i === 8 ? 'Go to the last tab' : `Go to tab ${i + 1}`,
      [`alt+${i + 1}`, `mod+; ${i + 1}`], inFocused((group) => {
        const tab = i === 8 ? group.tabs[group.tabs.length - 1] : group.tabs[i];
        if (tab) setLayout(openNote(layout(), group.id, tab));
      }))),
    command('notes.back', 'Back', ['alt+arrowleft', 'mod+[', 'mod+alt+arrowleft'], inFocused((group) => setLayout(goHistory(layout(), group.id, -1)[0]))),
    command('notes.forward', 'Forward', ['alt+arrowright', 'mod+]', 'mod+alt+arrowright'], inFocused((group) => setLayout(goHistory(layout(), group.id, 1)[0]))),
    command('notes.split.right', 'Split right', ['alt+backslash', 'mod+; backslash'], inFocused((group) => {
      if (group.active) setLayout(split(layout(), group.id, 'right', group.active));
    })),
    command('notes.split.down', 'Split down', ['alt+shift+backslash', 'mod+; -'], inFocused((group) => {
      if (group.active) setLayout(split(layout(), group.id, 'bottom', group.active));
    })),
    command('notes.group.next', 'Next tab group', ['alt+shift+]', 'mod+; .'], () => setLayout(cycleGroup(layout(), 1))),
    command('notes.group.previous', 'Previous tab group', ['alt+shift+[', 'mod+; ,'], () => setLayout(cycleGroup(layout(), -1))),
    command('notes.group.stack', 'Stack tabs', ['alt+shift+s', 'mod+; s'], inFocused((group) => setLayout(toggleStacked(layout(), group.id)))),
    command('notes.group.close', 'Close tab group', ['alt+shift+w', 'mod+; c'], inFocused((group) => setLayout(...closeGroup(layout(), group.id)))),
    command('notes.tab.pin', 'Pin tab', ['alt+shift+p', 'mod+; p'], inFocused((group) => {
      if (group.active) setLayout(togglePin(layout(), group.id, group.active));
    })),
  ];
  onCleanup(commandRegistry.registerCommands(commands));
  const tree = createAsync(() => noteTree());
}

/** The boundary between children `index` and `index + 1` of a split. */
function SplitDivider(props: { splitId: string; index: number }) {
  const split = () => nodeById(layout().root, props.splitId) as Extract<LayoutNode, { kind: 'split' }> | undefined;
  const horizontal = () => split()?.direction === 'horizontal';
  const percent = () => Math.round((split()?.sizes[props.index] ?? 0) * 100);
  const move = (delta: number) => setLayout(resize(layout(), props.splitId, props.index, delta));
  const key = (event: KeyboardEvent) => {
    const step = event.shiftKey ? 0.1 : 0.03;
    const keys: Record<string, number> = horizontal()
      ? { ArrowLeft: -step, ArrowRight: step, Home: -1, End: 1 }
      : { ArrowUp: -step, ArrowDown: step, Home: -1, End: 1 };
    const delta = keys[event.key];
    if (delta === undefined) return;
    event.preventDefault();
    move(delta);
  };
  const drag = (event: PointerEvent) => {
    const divider = event.currentTarget as HTMLElement;
    const parent = divider.parentElement!;
    divider.setPointerCapture(event.pointerId);
    let last = horizontal() ? event.clientX : event.clientY;
    const size = horizontal() ? parent.clientWidth : parent.clientHeight;
    const follow = (next: PointerEvent) => {
      const at = horizontal() ? next.clientX : next.clientY;
      move((at - last) / size);
      last = at;
    };
    divider.addEventListener('pointermove', follow);
    divider.addEventListener('pointerup', () => divider.removeEventListener('pointermove', follow), { once: true });
  };
  return (
    <div
      class="note-split-divider"
      role="separator"
      tabIndex={0}
      aria-label="Resize groups"
      aria-orientation={horizontal() ? 'vertical' : 'horizontal'}
      aria-valuemin={8}
      aria-valuemax={92}
      aria-valuenow={percent()}
      onKeyDown={key}
      onPointerDown={drag}
      onDblClick={() => setLayout(equalSizes(layout(), props.splitId))}
    />
  );
}

// The preview (renderer and sanitiser) loads with the first read-only group, not with the editor.
const NotePreview = lazy(async () => ({ default: (await import('../markdown/NotePreview')).NotePreview }));

/** Stacked tabs: the cards before or after the active one, as strips that open on click. */
function StackStrips(props: { group: Group; titles: Map<string, string>; side: 'before' | 'after' }) {
  const tabs = () => {
    const at = props.group.active ? props.group.tabs.indexOf(props.group.active) : props.group.tabs.length;
    return props.side === 'before' ? props.group.tabs.slice(0, at) : props.group.tabs.slice(at + 1);
  };
  return (
    <For each={tabs()}>
      {(noteId) => (
        <button
          type="button"
          class="note-stack-strip"
          onClick={() => setLayout(openNote(layout(), props.group.id, noteId))}
          onAuxClick={(event) => event.button === 1 && setLayout(...closeTab(layout(), props.group.id, noteId))}
        >
          {props.titles.get(noteId) || 'Untitled'}
        </button>
      )}
    </For>
  );
}

function MirrorPreview(props: { noteId: string }) {
  const note = createAsync(() => noteRead(props.noteId));
  return <Show when={note()}>{(current) => <NotePreview body={current().body} />}</Show>;
}

function TabBar(props: { group: Group; index: number; count: number; titles: Map<string, string> }) {
  const label = () => (props.count > 1 ? `Open notes, group ${props.index + 1}` : 'Open notes');
  const close = (noteId: string) => setLayout(...closeTab(layout(), props.group.id, noteId));
  return (
    <div
      class="note-tabs"
      role="tablist"
      aria-label={label()}
      onDragOver={(event) => overBar(event, props.group.id)}
      onDrop={(event) => dropOnBar(event, props.group.id)}
    >
      <For each={props.group.tabs}>
        {(noteId) => {
          const pinned = () => props.group.pinned.includes(noteId);
          return (
            <TabMenu group={props.group} noteId={noteId}>
            <div class="note-tab" classList={{ active: props.group.active === noteId }}>
              <button
                type="button"
                role="tab"
                class="note-tab-button"
                aria-selected={props.group.active === noteId}
                draggable="true"
                onClick={() => setLayout(openNote(layout(), props.group.id, noteId))}
                onAuxClick={(event) => event.button === 1 && close(noteId)}
                onKeyDown={(event) => event.key === 'Delete' && close(noteId)}
                classList={{ 'insert-before': barMark()?.groupId === props.group.id && props.group.tabs[barMark()!.index] === noteId }}
                onDragStart={(event) => startTabDrag(event, props.group.id, noteId, props.titles.get(noteId) || 'Untitled')}
              >
                <Show when={pinned()}><Pin size={12} aria-label="Pinned" /></Show>
                {props.titles.get(noteId) || 'Untitled'}
              </button>
              <Show when={!pinned()}>
                <Button variant="ghost" size="icon-sm" label={`Close ${props.titles.get(noteId) || 'Untitled'}`} onClick={() => close(noteId)}>
                  <X size={12} aria-hidden="true" />
                </Button>
              </Show>
            </div>
            </TabMenu>
          );
        }}
      </For>
    </div>
  );
}

const MODE_NAMES = { live: 'Live Preview', source: 'Source' } as const;

function ModeButton(props: { group: Group; mode: 'live' | 'source' }) {
  const other = () => (props.mode === 'live' ? 'source' : 'live');
  return (
    <Button
      variant="ghost"
      size="sm"
      class="note-mode-button"
      label={`Editor mode: ${MODE_NAMES[props.mode]}. Switch to ${MODE_NAMES[other()]}`}
      onClick={() => setLayout(setMode(layout(), props.group.id, other()))}
    >
      {MODE_NAMES[props.mode]}
    </Button>
  );
}

function GroupView(props: {
  group: Group;
  index: number;
  count: number;
  titles: Map<string, string>;
  editingGroup: (noteId: string) => string | undefined;
  mode: 'live' | 'source';
}) {
  const focused = () => layout().focused === props.group.id;
  const mirror = () => props.group.active !== null && props.editingGroup(props.group.active) !== props.group.id;
  return (
    <section
      class="note-group"
      data-focused={focused() ? '' : undefined}
      aria-label={props.count > 1 ? `Group ${props.index + 1} of ${props.count}` : 'Note group'}
      onFocusIn={() => setLayout(focusGroup(layout(), props.group.id))}
      onPointerDown={() => setLayout(focusGroup(layout(), props.group.id))}
    >
      <div class="note-group-bar">
        <Show when={props.index === 0}><HistoryButtons group={props.group} /></Show>
        <Show when={props.count > 1}><NextGroupButton index={props.index} count={props.count} /></Show>
        <Show when={props.group.stacked} fallback={<TabBar group={props.group} index={props.index} count={props.count} titles={props.titles} />}>
          <p class="note-stack-title">{props.group.active ? props.titles.get(props.group.active) || 'Untitled' : 'Empty group'}</p>
        </Show>
        <GroupMenu group={props.group} />
        <Show when={props.index === props.count - 1}><ModeButton group={props.group} mode={props.mode} /></Show>
      </div>
      <div
        class="note-group-body"
        onDragOver={(event) => overBody(event, props.group.id)}
        onDragLeave={(event) => !(event.currentTarget as HTMLElement).contains(event.relatedTarget as Node) && setZoneMark(null)}
        onDrop={(event) => dropOnBody(event, props.group.id)}
      >
        <Show when={props.group.stacked}><StackStrips group={props.group} titles={props.titles} side="before" /></Show>
        <Show when={zoneMark()?.groupId === props.group.id}>
          <div class="note-drop-zone" data-zone={zoneMark()!.zone} aria-hidden="true" />
        </Show>
        <Switch>
          <Match when={props.group.active === null}>
            <CreateNotePrompt />
          </Match>
          <Match when={mirror() && props.group.active} keyed>
            {(noteId) => (
              <>
                <p class="note-group-mirror">
                  This note is also open in the focused group, so it is read-only here.{' '}
                  <Button size="sm" onClick={() => setLayout(focusGroup(layout(), props.group.id))}>Edit here</Button>
                </p>
                <MirrorPreview noteId={noteId} />
              </>
            )}
          </Match>
          <Match when={props.group.active} keyed>
            {(noteId) => <GroupNote id={noteId} mode={props.mode} />}
          </Match>
        </Switch>
        <Show when={props.group.stacked}><StackStrips group={props.group} titles={props.titles} side="after" /></Show>
      </div>
    </section>
  );
}

export function NoteGroups() {
  const location = useLocation();
  const navigate = useNavigate();
  const account = createAsync(() => signedInAccount());
  const tree = createAsync(() => noteTree());
  const restoreTabs = () => (shownSettings(account()).notes as { restoreTabs?: boolean } | undefined)?.restoreTabs !== false;
  startWorkspace(restoreTabs());
  onCleanup(flushWorkspace);
  useWorkspaceCommands();

  const titles = () => new Map((tree()?.notes ?? []).map((note) => [note.id.toLowerCase(), note.title]));
  const seen = new Set<string>();
  createEffect(on(tree, (snapshot) => {
    if (!snapshot) return;
    const present = new Set(snapshot.notes.map((note) => note.id.toLowerCase()));
    setLayout(prune(layout(), (id) => present.has(id) || !seen.has(id)));
    for (const id of present) seen.add(id);
  }));

  // The address names a note: it opens in the focused group as a new tab.
  createEffect(on(() => location.pathname, (pathname) => {
    const noteId = noteOfAddress(pathname);
    if (noteId) rememberShownNote(noteId);
    if (noteId && focusedGroup(layout()).active !== noteId) {
      setLayout(openNote(layout(), layout().focused, noteId, { newTab: true }));
    }
  }));
  // The layout moves the address.
  createEffect(on(layout, (current) => {
    const address = addressOf(current);
    if (address === location.pathname) return;
    if (address === '/notes' && noteOfAddress(location.pathname) === null) return;
    navigate(address + (noteOfAddress(address) === noteOfAddress(location.pathname) ? location.hash : ''));
  }, { defer: true }));

  /** The group that edits a note: the focused one when it shows the note, else the first that does. */
  const editingGroup = (noteId: string) => {
    const groups = groupsOf(layout().root).filter((group) => group.active === noteId);
    return groups.find((group) => group.id === layout().focused)?.id ?? groups[0]?.id;
  };
  const groupCount = () => groupsOf(layout().root).length;
  const modeOf = (group: Group) => group.mode ?? (readEditorSettings(shownSettings(account()).notes).livePreview ? 'live' : 'source');
  const Node = (props: { id: string }) => {
    const node = () => nodeById(layout().root, props.id);
    const childIds = () => {
      const current = node();
      return current?.kind === 'split' ? current.children.map((child) => child.id) : [];
    };
    return (
      <Show
        when={node()?.kind === 'split'}
        fallback={
          <Show when={groupById(layout(), props.id)}>
            {(group) => (
              <GroupView
                group={group()}
                index={groupsOf(layout().root).findIndex((g) => g.id === props.id)}
                count={groupCount()}
                titles={titles()}
                editingGroup={editingGroup}
                mode={modeOf(group())}
              />
            )}
          </Show>
        }
      >
        <div class="note-split" data-direction={(node() as { direction?: string }).direction}>
          <For each={childIds()}>
            {(childId, i) => (
              <>
                <Show when={i() > 0}><SplitDivider splitId={props.id} index={i() - 1} /></Show>
                <div class="note-split-child" style={{ flex: `${(node() as { sizes?: number[] })?.sizes?.[i()] ?? 1} 1 0` }}>
                  <Node id={childId} />
                </div>
              </>
            )}
          </For>
        </div>
      </Show>
    );
  };
  return (
    <div class="note-groups">
      <Node id={layout().root.id} />
      <QuickSwitcher />
      <NoteSearchDialog />
    </div>
  );
}
