/**
 * Drops of tabs and of notes dragged from the tree onto the workspace: on a
 * tab bar at the pointer's index, on a group's centre (a tab moves there; a
 * note opens after the active tab) or on an edge (a new split). The marks
 * shown while dragging are cleared when any drag ends.
 */
import { createSignal } from "solid-js";
import { NOTE_DRAG_TYPE } from "../tree/drag-moves";
import { dropZone, insertionIndex } from "./drop-zones";
import { dropOnEdge, type Edge, groupById, moveTab, openNote, split } from "./layout-model";
import { layout, setLayout } from "./workspace-store";

export const TAB_DRAG_TYPE = "application/x-morvantile-note-tab";

/** The tab being dragged, as the drag data cannot be read before the drop. */
let draggedTab: { noteId: string; from: string } | null = null;
export const [barMark, setBarMark] = createSignal<{ groupId: string; index: number } | null>(null);
export const [zoneMark, setZoneMark] = createSignal<{ groupId: string; zone: Edge | "center" } | null>(null);

export function startTabDrag(event: DragEvent, groupId: string, noteId: string, title: string) {
  draggedTab = { noteId, from: groupId };
  event.dataTransfer?.setData(TAB_DRAG_TYPE, noteId);
  event.dataTransfer?.setData("text/plain", title);
}

export function endDrag() {
  draggedTab = null;
  setBarMark(null);
  setZoneMark(null);
}
if (typeof document !== "undefined") document.addEventListener("dragend", endDrag);

const carries = (event: DragEvent) => {
  const types = event.dataTransfer?.types ?? [];
  return types.includes(TAB_DRAG_TYPE) || types.includes(NOTE_DRAG_TYPE);
};

function barIndex(event: DragEvent, bar: HTMLElement): number {
  const centres = [...bar.querySelectorAll<HTMLElement>('[role="tab"]')].map((tab) => {
    const box = tab.getBoundingClientRect();
    return box.left + box.width / 2;
  });
  return insertionIndex(event.clientX, centres);
}

export function overBar(event: DragEvent, groupId: string) {
  if (!carries(event)) return;
  event.preventDefault();
  setZoneMark(null);
  setBarMark({ groupId, index: barIndex(event, event.currentTarget as HTMLElement) });
}

export function overBody(event: DragEvent, groupId: string) {
  if (!carries(event)) return;
  event.preventDefault();
  setBarMark(null);
  setZoneMark({ groupId, zone: dropZone(event.clientX, event.clientY, (event.currentTarget as HTMLElement).getBoundingClientRect()) });
}

export function dropOnBar(event: DragEvent, groupId: string) {
  if (!carries(event)) return;
  event.preventDefault();
  const index = barIndex(event, event.currentTarget as HTMLElement);
  const treeNote = event.dataTransfer?.getData(NOTE_DRAG_TYPE);
  if (draggedTab) setLayout(moveTab(layout(), draggedTab.from, draggedTab.noteId, groupId, index));
  else if (treeNote) setLayout(openNote(layout(), groupId, treeNote.toLowerCase(), { newTab: true, index }));
  endDrag();
}

export function dropOnBody(event: DragEvent, groupId: string) {
  if (!carries(event)) return;
  event.preventDefault();
  const zone = dropZone(event.clientX, event.clientY, (event.currentTarget as HTMLElement).getBoundingClientRect());
  const treeNote = event.dataTransfer?.getData(NOTE_DRAG_TYPE)?.toLowerCase();
  const group = groupById(layout(), groupId);
  if (draggedTab && group) {
    setLayout(zone === "center"
      ? moveTab(layout(), draggedTab.from, draggedTab.noteId, groupId, group.tabs.length)
      : dropOnEdge(layout(), draggedTab.from, draggedTab.noteId, groupId, zone));
  } else if (treeNote && group) {
    const after = group.active ? group.tabs.indexOf(group.active) + 1 : group.tabs.length;
    setLayout(zone === "center" ? openNote(layout(), groupId, treeNote, { newTab: true, index: after }) : split(layout(), groupId, zone, treeNote));
  }
  endDrag();
}
