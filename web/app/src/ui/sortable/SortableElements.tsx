import {
  closestCenter, createSortable, DragDropProvider, DragDropSensors, SortableProvider, type DragEvent,
} from '@thisbeyond/solid-dnd';
import { createEffect, For, onCleanup, onMount } from 'solid-js';

/** An element already on the page, and the id it is sorted by. */
export type SortableEntry = { id: string; element: HTMLElement };

function SortableElement(props: { entry: SortableEntry }) {
  const sortable = createSortable(props.entry.id);
  sortable(props.entry.element);
  createEffect(() => props.entry.element.classList.toggle('dragging', sortable.isActiveDraggable));
  onCleanup(() => props.entry.element.classList.remove('dragging'));
  return null;
}

/**
 * Drag-and-drop ordering of elements that are already on the page, in the
 * order given. It renders nothing of its own and is loaded on demand, so a
 * list draws without the library and joins it once ordering can start. While
 * it is mounted the list carries `data-sortable`.
 */
export default function SortableElements(props: {
  list: HTMLElement;
  entries: SortableEntry[];
  /** After every drag, moved or not. */
  onDragEnded: () => void;
  /** `moved` was dropped on `onto`. */
  onDrop: (moved: string, onto: string) => void;
}) {
  onMount(() => {
    props.list.setAttribute('data-sortable', '');
    onCleanup(() => props.list.removeAttribute('data-sortable'));
  });
  const onDragEnd = ({ draggable, droppable }: DragEvent) => {
    props.onDragEnded();
    if (!draggable || !droppable || draggable.id === droppable.id) return;
    props.onDrop(String(draggable.id), String(droppable.id));
  };
  return (
    <DragDropProvider onDragEnd={onDragEnd} collisionDetector={closestCenter}>
      <DragDropSensors />
      <SortableProvider ids={props.entries.map((entry) => entry.id)}>
        <For each={props.entries}>{(entry) => <SortableElement entry={entry} />}</For>
      </SortableProvider>
    </DragDropProvider>
  );
}
