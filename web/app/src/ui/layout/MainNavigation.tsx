import { useLocation } from '@solidjs/router';
import {
  closestCenter, createSortable, DragDropProvider, DragDropSensors, SortableProvider, type DragEvent,
} from '@thisbeyond/solid-dnd';
import { createEffect, createSignal, For, lazy, on, onCleanup, onMount, Show, Suspense } from 'solid-js';
import { AppIcon } from '../icons/app-icon';
import { createDragClickGuard } from '../sortable/drag-click-guard';
import { createAfterFirstPaint } from './after-first-paint';
import type { AppEntry } from './app-list';
import type { NavMenuRequest } from './NavItemMenu';
import { NavLink } from './NavLink';

// The menu's code loads when a menu first opens; the first render needs only the list.
const NavItemMenu = lazy(() => import('./NavItemMenu'));
const LONG_PRESS_MS = 700;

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

/** The "Main" navigation: Dashboard fixed first, the other apps draggable. */
export function MainNavigation(props: Props) {
  let list: HTMLUListElement | undefined;
  const location = useLocation();
  const ids = () => props.apps.slice(1).map((a) => a.href);
  const clickGuard = createDragClickGuard();
  const painted = createAfterFirstPaint();
  // Fetched once the page shows, so the first menu opens without waiting.
  createEffect(() => painted() && void import('./NavItemMenu'));
  const [menu, setMenu] = createSignal<NavMenuRequest>();
  const menuIndex = () => props.apps.findIndex((a) => a.href === menu()?.app.href);

  // The item under the pointer (or the focused link, for the menu key) decides whose menu opens.
  const openMenu = (target: EventTarget | null, x: number, y: number): boolean => {
    const item = (target as Element | null)?.closest?.('li[data-href]');
    const app = props.apps.find((a) => a.href === item?.getAttribute('data-href'));
    if (!item || !app) return false;
    const link = item.querySelector('a');
    const opener = link && link === document.activeElement ? link : null;
    // The menu key reports no pointer position: the menu opens beside the item.
    const at = x === 0 && y === 0 && link ? link.getBoundingClientRect() : null;
    setMenu({ app, x: at ? at.right : x, y: at ? at.top : y, opener });
    return true;
  };
  const onContextMenu = (event: MouseEvent) => {
    if (openMenu(event.target, event.clientX, event.clientY)) event.preventDefault();
  };
  // A long press opens the menu on touch screens, where no context menu event may come.
  let pressTimer: ReturnType<typeof setTimeout> | undefined;
  const endPress = () => clearTimeout(pressTimer);
  const onPointerDown = (event: PointerEvent) => {
    endPress();
    if (event.pointerType !== 'touch' && event.pointerType !== 'pen') return;
    const { target, clientX, clientY } = event;
    pressTimer = setTimeout(() => openMenu(target, clientX, clientY), LONG_PRESS_MS);
  };
  onCleanup(endPress);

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
        <ul
          class="nav-list"
          ref={list}
          onScroll={measure}
          onContextMenu={onContextMenu}
          onPointerDown={onPointerDown}
          onPointerMove={endPress}
          onPointerUp={endPress}
          onPointerCancel={endPress}
        >
          <SortableProvider ids={ids()}>
            <For each={props.apps}>
              {(app, index) => <NavItem app={app} sortable={painted() && props.reorderable && index() > 0} />}
            </For>
          </SortableProvider>
        </ul>
        <Show when={menu()} keyed>
          {(request) => (
            <Suspense>
              <NavItemMenu request={request} index={menuIndex()} count={props.apps.length} onMove={props.onMove}
                onClose={() => setMenu((open) => (open === request ? undefined : open))} />
            </Suspense>
          )}
        </Show>
      </DragDropProvider>
    </nav>
  );
}
