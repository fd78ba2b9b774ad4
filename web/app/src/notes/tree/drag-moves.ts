import { createSignal } from 'solid-js';
import { folderMayDropOn } from './move-targets';
import type { NoteFolder, NoteSummary, TreeItemRef } from './tree-types';

export const NOTE_DRAG_TYPE = 'application/x-morvantile-note';

/** The row being dragged and the drop target under the pointer (null = top level, undefined = none). */
export function createDragState(lookup: { folders: () => Map<string, NoteFolder>; notes: () => Map<string, NoteSummary> }) {
  const [dragged, setDragged] = createSignal<TreeItemRef | null>(null);
  const [target, setTarget] = createSignal<string | null | undefined>(undefined);

  const mayDropOn = (targetId: string | null): boolean => {
    const item = dragged();
    if (!item) return false;
    if (item.kind === 'note') {
      const note = lookup.notes().get(item.id);
      return note !== undefined && note.folderId !== targetId;
    }
    const folder = lookup.folders().get(item.id);
    return folder !== undefined && folderMayDropOn(folder, targetId, [...lookup.folders().values()]);
  };

  return {
    dragged,
    target,
    start(event: DragEvent, item: TreeItemRef) {
      const transfer = event.dataTransfer;
      if (transfer) {
        transfer.effectAllowed = 'move';
        transfer.setData('text/plain', item.id);
        if (item.kind === 'note') transfer.setData(NOTE_DRAG_TYPE, item.id);
      }
      setDragged(item);
    },
    /** Over a possible target: accepts it (and marks it) when the dragged row may land there. */
    over(event: DragEvent, targetId: string | null): boolean {
      if (!mayDropOn(targetId)) return false;
      event.preventDefault();
      if (event.dataTransfer) event.dataTransfer.dropEffect = 'move';
      setTarget(targetId);
      return true;
    },
    leave(targetId: string | null) {
      if (target() === targetId) setTarget(undefined);
    },
    /** The dragged row when it may land on `targetId`; ends the drag either way. */
    drop(targetId: string | null): TreeItemRef | null {
      const item = mayDropOn(targetId) ? dragged() : null;
      this.end();
      return item;
    },
    end() {
      setDragged(null);
      setTarget(undefined);
    },
  };
}

export type DragState = ReturnType<typeof createDragState>;
