import { ContextMenu } from '@kobalte/core/context-menu';
import { useLocation } from '@solidjs/router';
import {
  closestCenter, createSortable, DragDropProvider, DragDropSensors, SortableProvider, type DragEvent,
} from '@thisbeyond/solid-dnd';
import { createEffect, For, on, onCleanup, onMount, Show } from 'solid-js';
import { AppIcon } from '../icons/app-icon';
import { createDragClickGuard } from '../sortable/drag-click-guard';
import type { AppEntry } from './app-list';
import { NavLink } from './NavLink';

type Props = {
  apps: AppEntry[];
  reorderable: boolean;
  onMove: (href: string, to: number) => void;
};

function NavItem(props: { app: AppEntry; index: number; count: number; sortable: boolean; onMove: Props['onMove'] }) {
  const sortable = props.sortable ? createSortable(props.app.href) : null;
  const canMoveUp = () => props.index > 1;
  const canMoveDown = () => props.index > 0 && props.index < props.count - 1;
  return (
    <ContextMenu>
      <ContextMenu.Trigger
        as="li"
        class="nav-item"
        ref={(element: HTMLLIElement) => sortable?.(element)}
        classList={{ dragging: sortable?.isActiveDraggable }}
      >
        <NavLink href={props.app.href} class="nav-link" title={props.app.label} draggable={false}>
          <AppIcon name={props.app.icon} />
          <span class="nav-label">{props.app.label}</span>
        </NavLink>
      </ContextMenu.Trigger>
      <ContextMenu.Portal>
        <ContextMenu.Content class="menu">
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
        </ContextMenu.Content>
      </ContextMenu.Portal>
    </ContextMenu>
  );
}

/** The "Main" navigation: Dashboard fixed first, the other apps draggable. */
export function MainNavigation(props: Props) {
  let list: HTMLUListElement | undefined;
  const location = useLocation();
  const ids = () => props.apps.slice(1).map((a) => a.href);
  const clickGuard = createDragClickGuard();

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
        <ul class="nav-list" ref={list} onScroll={measure}>
          <SortableProvider ids={ids()}>
            <For each={props.apps}>
              {(app, index) => (
                <NavItem app={app} index={index()} count={props.apps.length}
                  sortable={props.reorderable && index() > 0} onMove={props.onMove} />
              )}
            </For>
          </SortableProvider>
        </ul>
      </DragDropProvider>
    </nav>
  );
}
