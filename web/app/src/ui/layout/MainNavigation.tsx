import { ContextMenu } from '@kobalte/core/context-menu';
import { useLocation } from '@solidjs/router';
import {
  closestCenter, createSortable, DragDropProvider, DragDropSensors, SortableProvider, type DragEvent,
} from '@thisbeyond/solid-dnd';
import { createEffect, createSignal, For, on, onCleanup, onMount, Show } from 'solid-js';
import { AppIcon } from '../icons/app-icon';
import { createDragClickGuard } from '../sortable/drag-click-guard';
import { createAfterFirstPaint } from './after-first-paint';
import type { AppEntry } from './app-list';
import { NavLink } from './NavLink';

type Props = {
  apps: AppEntry[];
  reorderable: boolean;
  onMove: (href: string, to: number) => void;
};

/** Makes an item draggable; it measures the item, so it joins once the page has painted. */
function SortableItem(props: { id: string; element: HTMLLIElement }) {
  const sortable = createSortable(props.id);
  sortable(props.element);
  createEffect(() => props.element.classList.toggle('dragging', sortable.isActiveDraggable));
  onCleanup(() => props.element.classList.remove('dragging'));
  return null;
}

function NavItem(props: { app: AppEntry; sortable: boolean }) {
  let item!: HTMLLIElement;
  return (
    <li class="nav-item" data-href={props.app.href} ref={item}>
      <NavLink href={props.app.href} class="nav-link" title={props.app.label} draggable={false}>
        <AppIcon name={props.app.icon} />
        <span class="nav-label">{props.app.label}</span>
      </NavLink>
      <Show when={props.sortable}>
        <SortableItem id={props.app.href} element={item} />
      </Show>
    </li>
  );
}

/** The menu of the app whose item was opened: one menu for the whole list, filled for that app. */
function NavItemMenu(props: { app: AppEntry; index: number; count: number; onMove: Props['onMove'] }) {
  const canMoveUp = () => props.index > 1;
  const canMoveDown = () => props.index > 0 && props.index < props.count - 1;
  return (
    <>
      <ContextMenu.Item class="menu-item" onSelect={() => window.open(props.app.href, '_blank', 'noopener')}>
        Open in new tab
      </ContextMenu.Item>
      <Show when={canMoveUp() || canMoveDown()}>
        <ContextMenu.Separator class="menu-separator" />
      </Show>
      <Show when={canMoveUp()}>
        <ContextMenu.Item class="menu-item" onSelect={() => props.onMove(props.app.href, props.index - 1)}>Move up</ContextMenu.Item>
      </Show>
      <Show when={canMoveDown()}>
        <ContextMenu.Item class="menu-item" onSelect={() => props.onMove(props.app.href, props.index + 1)}>Move down</ContextMenu.Item>
      </Show>
    </>
  );
}

/** The "Main" navigation: Dashboard fixed first, the other apps draggable. */
export function MainNavigation(props: Props) {
  let list: HTMLUListElement | undefined;
  const location = useLocation();
  const ids = () => props.apps.slice(1).map((a) => a.href);
  const clickGuard = createDragClickGuard();
  const painted = createAfterFirstPaint();
  const [menuFor, setMenuFor] = createSignal<string>();
  const menuIndex = () => props.apps.findIndex((a) => a.href === menuFor());
  // The item under the pointer (or the focused link, for the menu key) decides whose menu opens.
  const itemOf = (event: Event) => (event.target as Element | null)?.closest?.('li[data-href]')?.getAttribute('data-href') ?? undefined;
  const openMenuFor = (event: MouseEvent) => {
    const href = itemOf(event);
    if (href === undefined) event.preventDefault();
    else setMenuFor(href);
  };
  const pressFor = (event: PointerEvent) => {
    const href = itemOf(event);
    if (href !== undefined) setMenuFor(href);
  };

  const measure = () => {
    if (!list) return;
    list.toggleAttribute('data-scroll-start', list.scrollLeft > 0);
    list.toggleAttribute('data-scroll-end', list.scrollLeft + list.clientWidth < list.scrollWidth - 1);
  };
  onMount(() => {
    clickGuard.attach(list!);
    const observer = new ResizeObserver(measure);
    observer.observe(list!);
    onCleanup(() => observer.disconnect());
  });
  createEffect(on(() => [location.pathname, props.apps.length], () => {
    requestAnimationFrame(() => {
      if (list && list.scrollWidth > list.clientWidth) {
        list.querySelector('[data-active]')?.scrollIntoView({ block: 'nearest', inline: 'nearest' });
      }
      measure();
    });
  }));

  const onDragEnd = ({ draggable, droppable }: DragEvent) => {
    clickGuard.dragEnded();
    if (!draggable || !droppable || draggable.id === droppable.id) return;
    props.onMove(String(draggable.id), props.apps.findIndex((a) => a.href === droppable.id));
  };

  return (
    <nav aria-label="Main" class="main-nav">
      <DragDropProvider onDragEnd={onDragEnd} collisionDetector={closestCenter}>
        <DragDropSensors />
        <ContextMenu>
          <ContextMenu.Trigger as="ul" class="nav-list" ref={list} onScroll={measure} onContextMenu={openMenuFor} onPointerDown={pressFor}>
            <SortableProvider ids={ids()}>
              <For each={props.apps}>
                {(app, index) => <NavItem app={app} sortable={painted() && props.reorderable && index() > 0} />}
              </For>
            </SortableProvider>
          </ContextMenu.Trigger>
          <ContextMenu.Portal>
            <ContextMenu.Content class="menu">
              <Show when={props.apps[menuIndex()]} keyed>
                {(app) => <NavItemMenu app={app} index={menuIndex()} count={props.apps.length} onMove={props.onMove} />}
              </Show>
            </ContextMenu.Content>
          </ContextMenu.Portal>
        </ContextMenu>
      </DragDropProvider>
    </nav>
  );
}
