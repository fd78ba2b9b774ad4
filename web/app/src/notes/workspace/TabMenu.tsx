/** The menu of one tab (right click or the menu key on it). */
import { ContextMenu } from '@kobalte/core/context-menu';
import type { JSX } from 'solid-js';
import { Show } from 'solid-js';
import { toastRegion } from '../../lib/core/toasts/toast-store';
import { closeOthers, closeTab, type Group, groupsOf, moveTab, split, togglePin } from './layout-model';
import { layout, setLayout } from './workspace-store';

async function copyLink(noteId: string) {
  try {
    await navigator.clipboard.writeText(`${location.origin}/notes/${noteId}`);
    toastRegion('app-notice').show({ text: 'Link copied.' });
  } catch {
    toastRegion('app-notice').show({ text: 'Could not copy the link.' });
  }
}

export function TabMenu(props: { group: Group; noteId: string; children: JSX.Element }) {
  const item = (label: string, run: () => void) => <ContextMenu.Item class="menu-item" onSelect={run}>{label}</ContextMenu.Item>;
  const pinned = () => props.group.pinned.includes(props.noteId);
  const nextGroup = () => {
    const groups = groupsOf(layout().root);
    const at = groups.findIndex((group) => group.id === props.group.id);
    return groups[(at + 1) % groups.length]!;
  };
  return (
    <ContextMenu>
      <ContextMenu.Trigger as="div" class="note-tab-menu-trigger">{props.children}</ContextMenu.Trigger>
      <ContextMenu.Portal>
        <ContextMenu.Content class="menu">
          {item('Close', () => setLayout(...closeTab(layout(), props.group.id, props.noteId)))}
          {item('Close others', () => setLayout(...closeOthers(layout(), props.group.id, props.noteId)))}
          <ContextMenu.Separator class="menu-separator" />
          {item('Split right', () => setLayout(split(layout(), props.group.id, 'right', props.noteId)))}
          {item('Split down', () => setLayout(split(layout(), props.group.id, 'bottom', props.noteId)))}
          {item(pinned() ? 'Unpin' : 'Pin', () => setLayout(togglePin(layout(), props.group.id, props.noteId)))}
          {item('Copy link', () => void copyLink(props.noteId))}
          <Show when={groupsOf(layout().root).length > 1}>
            {item('Move to next group', () => setLayout(moveTab(layout(), props.group.id, props.noteId, nextGroup().id, Number.MAX_SAFE_INTEGER)))}
          </Show>
        </ContextMenu.Content>
      </ContextMenu.Portal>
    </ContextMenu>
  );
}
