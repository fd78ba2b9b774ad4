import { useLocation } from '@solidjs/router';
import * as Ellipsis from 'lucide-solid/icons/ellipsis';
import { createEffect, createSignal, For, lazy, on, onCleanup, onMount, Show, Suspense } from 'solid-js';
import { AppIcon } from '../icons/app-icon';
import { iconDataOf, IconCopy } from '../icons/icon-copy';
import { createDragClickGuard } from '../sortable/drag-click-guard';
import { createSortableEntries } from '../sortable/sortable-entries';
import { createAfterFirstPaint } from './after-first-paint';
import type { AppEntry } from './app-list';
import type { NavMenuRequest } from './NavItemMenu';
import { linkState, NavLink } from './NavLink';

// The menus' and the dragging's code load when first needed; the first render needs only the list.
const NavItemMenu = lazy(() => import('./NavItemMenu'));
const NavOverflowMenu = lazy(() => import('./NavOverflowMenu'));
const SortableElements = lazy(() => import('../sortable/SortableElements'));
const LONG_PRESS_MS = 700;
/** Below this width the navigation is the bottom bar. */
const BOTTOM_BAR = '(max-width: 767.98px)';

/**
 * How many apps the bottom bar shows: all when they fit, otherwise as many as
 * leave room for the "More" button that holds the rest.
 */
export function appsOnBar(count: number, barWidth: number, itemWidth: number): number {
  if (itemWidth <= 0 || count * itemWidth <= barWidth) return count;
  return Math.max(1, Math.floor(barWidth / itemWidth) - 1);
}

type Props = {
  apps: AppEntry[];
  reorderable: boolean;
  onMove: (href: string, to: number) => void;
};

function NavItem(props: { app: AppEntry; overflow: boolean; register: (id: string, element: HTMLElement) => void }) {
  return (
    <li
      class="nav-item"
      data-href={props.app.href}
      data-overflow={props.overflow ? '' : undefined}
      ref={(item) => props.register(props.app.href, item)}
    >
      <NavLink href={props.app.href} class="nav-link" title={props.app.label} draggable={false}>
        <AppIcon name={props.app.icon} />
        <span class="nav-label">{props.app.label}</span>
      </NavLink>
    </li>
  );
}

/** The "Main" navigation: Dashboard fixed first, the other apps draggable. */
export function MainNavigation(props: Props) {
  let list: HTMLUListElement | undefined;
  let nav!: HTMLElement;
  let moreButton!: HTMLButtonElement;
  const location = useLocation();
  const [onBar, setOnBar] = createSignal(Number.POSITIVE_INFINITY);
  const [moreOpen, setMoreOpen] = createSignal(false);
  const overflowApps = () => props.apps.slice(onBar());
  const moreActive = () => overflowApps().some((app) => linkState(app.href, location.pathname).active);
  const sortable = createSortableEntries(() => props.apps.slice(1).map((a) => a.href));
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
    if (window.matchMedia(BOTTOM_BAR).matches) {
      const item = list.querySelector<HTMLElement>('.nav-item:not([data-overflow])');
      setOnBar(appsOnBar(props.apps.length, nav.clientWidth, item?.offsetWidth ?? 0));
    } else setOnBar(Number.POSITIVE_INFINITY);
    list.toggleAttribute('data-scroll-start', list.scrollLeft > 0);
    list.toggleAttribute('data-scroll-end', list.scrollLeft + list.clientWidth < list.scrollWidth - 1);
  };
  onMount(() => {
    clickGuard.attach(list!);
    const observer = new ResizeObserver(measure);
    observer.observe(list!);
    observer.observe(nav);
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

  return (
    <nav aria-label="Main" class="main-nav" ref={nav}>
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
        <For each={props.apps}>{(app, index) => <NavItem app={app} overflow={index() >= onBar()} register={sortable.register} />}</For>
      </ul>
      <Show when={overflowApps().length > 0}>
        <button
          type="button"
          ref={moreButton}
          class="nav-link nav-more"
          aria-haspopup="menu"
          aria-expanded={moreOpen()}
          data-active={moreActive() ? '' : undefined}
          onClick={() => setMoreOpen(!moreOpen())}
        >
          <IconCopy icon={iconDataOf(Ellipsis)} size={18} />
          <span class="nav-label">More</span>
        </button>
      </Show>
      <Show when={moreOpen() && overflowApps().length > 0}>
        <Suspense>
          <NavOverflowMenu apps={overflowApps()} button={moreButton} onClose={() => setMoreOpen(false)} />
        </Suspense>
      </Show>
      {/* Dragging measures the items, so it joins once the page has painted. */}
      <Show when={painted() && props.reorderable}>
        <Suspense>
          <SortableElements list={list!} entries={sortable.entries()} onDragEnded={clickGuard.dragEnded}
            onDrop={(moved, onto) => props.onMove(moved, props.apps.findIndex((a) => a.href === onto))} />
        </Suspense>
      </Show>
      <Show when={menu()} keyed>
        {(request) => (
          <Suspense>
            <NavItemMenu request={request} index={menuIndex()} count={props.apps.length} onMove={props.onMove}
              onClose={() => setMenu((open) => (open === request ? undefined : open))} />
          </Suspense>
        )}
      </Show>
    </nav>
  );
}
