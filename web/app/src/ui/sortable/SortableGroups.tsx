import {
  closestCenter, createDroppable, createSortable, DragDropProvider, DragDropSensors, SortableProvider, type DragEvent,
} from '@thisbeyond/solid-dnd';
import { createEffect, For, onCleanup } from 'solid-js';
import type { SortableEntry } from './SortableElements';

/** A list of sortable elements inside a container that accepts drops, such as a board column. */
export type SortableGroup = { id: string; element: HTMLElement; entries: SortableEntry[] };

function SortableElement(props: { entry: SortableEntry }) {
  const sortable = createSortable(props.entry.id);
  sortable(props.entry.element);
  createEffect(() => props.entry.element.classList.toggle('dragging', sortable.isActiveDraggable));
  onCleanup(() => props.entry.element.classList.remove('dragging'));
  return null;
}

function DroppableGroup(props: { group: SortableGroup }) {
  const droppable = createDroppable(props.group.id);
  droppable(props.group.element);
  createEffect(() => props.group.element.classList.toggle('drop-target', droppable.isActiveDroppable));
  return (
    <SortableProvider ids={props.group.entries.map((entry) => entry.id)}>
      <For each={props.group.entries}>{(entry) => <SortableElement entry={entry} />}</For>
    </SortableProvider>
  );
}

/**
 * Drag-and-drop across several lists of elements already on the page, such
 * as the columns of a board: an element can be dropped on another element
 * (of any group) or on a group's container. Renders nothing of its own and
 * is loaded on demand. While mounted the outer element carries `data-sortable`.
 */
export default function SortableGroups(props: {
  container: HTMLElement;
  groups: SortableGroup[];
  /** After every drag, moved or not. */
  onDragEnded: () => void;
  /**
   * `moved` was dropped on `onto` (an element's id or a group's id) with the
   * pointer at `point`, in viewport coordinates.
   */
  onDrop: (moved: string, onto: string, point: { x: number; y: number }) => void;
}) {
  props.container.setAttribute('data-sortable', '');
  onCleanup(() => props.container.removeAttribute('data-sortable'));
  const pointer = { x: 0, y: 0 };
  const track = (event: PointerEvent) => {
    pointer.x = event.clientX;
    pointer.y = event.clientY;
  };
  window.addEventListener('pointermove', track, { passive: true });
  onCleanup(() => window.removeEventListener('pointermove', track));
  const onDragEnd = ({ draggable, droppable }: DragEvent) => {
    props.onDragEnded();
    if (!draggable || !droppable || draggable.id === droppable.id) return;
    props.onDrop(String(draggable.id), String(droppable.id), { ...pointer });
  };
  return (
    <DragDropProvider onDragEnd={onDragEnd} collisionDetector={closestCenter}>
      <DragDropSensors />
      <For each={props.groups}>{(group) => <DroppableGroup group={group} />}</For>
    </DragDropProvider>
  );
}
