import {
  createDraggable, createDroppable, DragDropProvider, DragDropSensors, mostIntersecting, type DragEvent,
} from '@thisbeyond/solid-dnd';
import { createEffect, For, onCleanup } from 'solid-js';
import type { SortableEntry } from './SortableElements';

/** Elements inside a container that accepts drops, such as the cards of a board column. */
export type DragGroup = { id: string; element: HTMLElement; entries: SortableEntry[] };

function DraggableElement(props: { id: string; element: HTMLElement }) {
  const { id, element } = props;
  const draggable = createDraggable(id);
  draggable(element);
  createEffect(() => element.classList.toggle('dragging', draggable.isActiveDraggable));
  onCleanup(() => element.classList.remove('dragging'));
  return null;
}

function DroppableGroup(props: { group: () => DragGroup | undefined }) {
  const element = props.group()!.element;
  const droppable = createDroppable(props.group()!.id);
  droppable(element);
  createEffect(() => element.classList.toggle('drop-target', droppable.isActiveDroppable));
  return null;
}

/**
 * Dragging elements from one container to another, such as cards between
 * the columns of a board, for lists too long for a sortable list: only the
 * containers take drops, and the caller places the element by the pointer.
 * Groups and elements are kept by id, so a change redraws only what it
 * touched. Renders nothing of its own and is loaded on demand; while mounted
 * the outer element carries `data-sortable`.
 */
export default function DragBetweenGroups(props: {
  container: HTMLElement;
  groups: DragGroup[];
  /** After every drag, moved or not. */
  onDragEnded: () => void;
  /** `moved` was dropped on group `onto` with the pointer at `point`, in viewport coordinates. */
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
    if (!draggable || !droppable) return;
    props.onDrop(String(draggable.id), String(droppable.id), { ...pointer });
  };
  const elements = () => new Map(props.groups.flatMap((group) => group.entries).map((entry) => [entry.id, entry.element]));
  return (
    <DragDropProvider onDragEnd={onDragEnd} collisionDetector={mostIntersecting}>
      <DragDropSensors />
      <For each={props.groups.map((group) => group.id)}>
        {(id) => <DroppableGroup group={() => props.groups.find((group) => group.id === id)} />}
      </For>
      <For each={[...elements().keys()]}>{(id) => <DraggableElement id={id} element={elements().get(id)!} />}</For>
    </DragDropProvider>
  );
}
