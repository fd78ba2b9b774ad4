import { A, createAsync, useNavigate } from '@solidjs/router';
import { createMemo, createSignal, ErrorBoundary, For, lazy, onCleanup, Show, Suspense } from 'solid-js';
import { errorText } from '../../lib/core/api/error-text';
import { refresh } from '../../lib/core/data/refresh';
import { showUndo } from '../../lib/core/toasts/show-undo';
import { signedInAccount } from '../../main/session/signed-in-account';
import { startProjectTimer } from '../../timers/start-project-timer';
import { LoadingLine } from '../../ui/data/LoadingLine';
import { createAfterFirstPaint } from '../../ui/layout/after-first-paint';
import type { MenuAction, MenuRequest } from '../../ui/menu/ActionMenu';
import { buttonClass, Button } from '../../ui/page/Button';
import { NotFoundPage } from '../../ui/page/NotFoundPage';
import { PageHeader } from '../../ui/page/PageHeader';
import { createDragClickGuard } from '../../ui/sortable/drag-click-guard';
import type { DragGroup } from '../../ui/sortable/DragBetweenGroups';
import { timeZoneOf } from '../../lib/core/time/account-time';
import { layoutOf, withCardAt, type BoardLayout } from '../board-layout';
import { collapsedColumns, storeCollapsedColumns } from '../collapsed-columns';
import { archiveColumn, BOARD_KEYS, projectBoard, setCardArchived, type Project, type ProjectItem } from '../project-requests';
import { BoardCard } from './BoardCard';
import { createBoardMoves } from './board-moves';
import { useBoardCommands } from './board-commands';
import { ColumnMark } from './ColumnMark';
import '../projects.css';

const DragBetweenGroups = lazy(() => import('../../ui/sortable/DragBetweenGroups'));
const ActionMenu = lazy(() => import('../../ui/menu/ActionMenu'));

const COLUMN_PREFIX = 'column:';
// Cards per column in the first frame; the rest follow once it has painted.
const FIRST_PAINT_CARDS = 40;
const cardsText = (n: number) => (n === 1 ? '1 card' : `${n.toLocaleString('en-US')} cards`);

/** The board of one project, loaded; moves are optimistic and sent in batches. */
function Board(props: { project: Project }) {
  const navigate = useNavigate();
  const account = createAsync(() => signedInAccount());
  const timeZone = () => timeZoneOf(account());
  const [now, setNow] = createSignal(Date.now());
  const clock = setInterval(() => setNow(Date.now()), 60_000);
  onCleanup(() => clearInterval(clock));
  const [banner, setBanner] = createSignal('');
  const [hidden, setHidden] = createSignal<ReadonlySet<string>>(new Set());
  const [menu, setMenu] = createSignal<MenuRequest>();
  const [collapsed, setCollapsed] = createSignal(collapsedColumns(props.project.id));

  const cards = createMemo(() => new Map(props.project.items.map((item) => [item.id, item])));
  const served = createMemo(() =>
    layoutOf(props.project.statuses, props.project.items.filter((item) => !hidden().has(item.id))));
  const moves = createBoardMoves(() => props.project.id, served, setBanner);
  const layout = moves.layout;
  const shownLayout = createMemo((): BoardLayout => {
    const gone = hidden();
    return gone.size === 0 ? layout() : layout().map((column) => ({ ...column, ids: column.ids.filter((id) => !gone.has(id)) }));
  });

  const columnOf = (itemId: string) => layout().find((column) => column.ids.includes(itemId));
  const moveTo = (itemId: string, status: string, index: number) => moves.change(withCardAt(layout(), itemId, status, index));

  const toggleCollapsed = (status: string) => {
    const next = collapsed().includes(status) ? collapsed().filter((name) => name !== status) : [...collapsed(), status];
    setCollapsed(next);
    storeCollapsedColumns(props.project.id, next);
  };

  const archiveCard = async (card: ProjectItem) => {
    setHidden((set) => new Set([...set, card.id]));
    try {
      await setCardArchived(card.id, true);
    } catch (error) {
      setBanner(`Could not archive card: ${errorText(error)}`);
    } finally {
      setHidden((set) => new Set([...set].filter((id) => id !== card.id)));
    }
  };

  const archiveAll = async (status: string) => {
    const ids = layout().find((column) => column.status === status)?.ids ?? [];
    if (ids.length === 0) return;
    setHidden((set) => new Set([...set, ...ids]));
    try {
      const { archived } = await archiveColumn(props.project.id, status);
      showUndo({
        text: `Archived ${cardsText(archived)} in "${status}".`,
        undo: async () => {
          try {
            for (const id of ids) await setCardArchived(id, false);
          } catch (error) {
            setBanner(`Could not restore cards: ${errorText(error)}`);
          }
        },
      });
    } catch (error) {
      setBanner(`Could not archive cards: ${errorText(error)}`);
    } finally {
      setHidden((set) => new Set([...set].filter((id) => !ids.includes(id))));
    }
  };

  const addCardHref = (status: string) => `/projects/${props.project.id}/items/create?status=${encodeURIComponent(status)}`;

  const cardActions = (card: ProjectItem): MenuAction[] => {
    const column = columnOf(card.id);
    if (!column) return [];
    const index = column.ids.indexOf(card.id);
    const actions: MenuAction[] = [{
      label: 'Start timer',
      run: () => startProjectTimer(navigate, { projectId: props.project.id, projectName: props.project.name, itemId: card.id, itemTitle: card.title }),
    }];
    if (index > 0) actions.push({ label: 'Move up', run: () => moveTo(card.id, column.status, index - 1), separatorBefore: true });
    if (index < column.ids.length - 1) actions.push({ label: 'Move down', run: () => moveTo(card.id, column.status, index + 1), separatorBefore: index === 0 });
    for (const other of props.project.statuses)
      if (other !== column.status) actions.push({ label: `Move to ${other}`, run: () => moveTo(card.id, other, Number.MAX_SAFE_INTEGER) });
    actions.push({ label: 'Archive', run: () => archiveCard(card), separatorBefore: true });
    return actions;
  };

  const openCardMenu = (card: ProjectItem, x: number, y: number, opener: HTMLElement) =>
    setMenu({ label: card.title, actions: cardActions(card), x, y, opener });

  const openColumnMenu = (status: string, opener: HTMLElement) => {
    const count = layout().find((column) => column.status === status)?.ids.length ?? 0;
    const rect = opener.getBoundingClientRect();
    const actions: MenuAction[] = [
      { label: 'Add card', run: () => navigate(addCardHref(status)) },
      { label: 'Collapse column', run: () => toggleCollapsed(status) },
    ];
    if (count > 0) actions.push({ label: `Archive all cards in this column (${count})`, run: () => archiveAll(status), separatorBefore: true });
    setMenu({ label: `${status} column actions`, actions, x: rect.left, y: rect.bottom, opener });
  };

  useBoardCommands({
    focusedCard: () => {
      const id = (document.activeElement?.closest('[data-card-id]') as HTMLElement | null)?.dataset.cardId;
      return id ? cards().get(id) : undefined;
    },
    move: (card, direction) => {
      const statuses = props.project.statuses;
      const column = columnOf(card.id);
      if (!column) return;
      const index = column.ids.indexOf(card.id);
      const at = statuses.indexOf(column.status);
      if (direction === 'up' && index > 0) moveTo(card.id, column.status, index - 1);
      if (direction === 'down' && index < column.ids.length - 1) moveTo(card.id, column.status, index + 1);
      if (direction === 'left' && at > 0) moveTo(card.id, statuses[at - 1]!, index);
      if (direction === 'right' && at < statuses.length - 1) moveTo(card.id, statuses[at + 1]!, index);
      // Focus follows the card to its new place once it is drawn there.
      requestAnimationFrame(() => (document.querySelector(`[data-card-id="${card.id}"] a`) as HTMLElement | null)?.focus());
    },
    openMenu: (card) => {
      const element = document.querySelector<HTMLElement>(`[data-card-id="${card.id}"]`);
      const rect = element?.getBoundingClientRect();
      openCardMenu(card, rect?.left ?? 0, rect?.bottom ?? 0, element?.querySelector('a') ?? element ?? document.body);
    },
  });

  // Drag and drop joins once the board has painted; it measures the cards.
  const painted = createAfterFirstPaint();
  const clickGuard = createDragClickGuard();
  let boardElement!: HTMLDivElement;
  const cardElements = new Map<string, HTMLElement>();
  const columnElements = new Map<string, HTMLElement>();
  const [drawn, setDrawn] = createSignal(0);
  let bumpQueued = false;
  const bump = () => {
    if (bumpQueued) return;
    bumpQueued = true;
    queueMicrotask(() => {
      bumpQueued = false;
      setDrawn((n) => n + 1);
    });
  };
  const registerCard = (id: string, element: HTMLElement) => {
    cardElements.set(id, element);
    bump();
    onCleanup(() => {
      if (cardElements.get(id) === element) cardElements.delete(id);
      bump();
    });
  };
  const groups = createMemo((): DragGroup[] => {
    drawn();
    return shownLayout().flatMap((column) => {
      const element = columnElements.get(column.status);
      if (!element) return [];
      return [{
        id: COLUMN_PREFIX + column.status,
        element,
        entries: column.ids.flatMap((id) => {
          const card = cardElements.get(id);
          return card ? [{ id, element: card }] : [];
        }),
      }];
    });
  });
  // The card goes where it was let go: before the first card of the column whose middle lies below the pointer.
  const onDrop = (moved: string, onto: string, point: { x: number; y: number }) => {
    const status = onto.slice(COLUMN_PREFIX.length);
    const column = layout().find((c) => c.status === status);
    if (!column) return;
    const others = column.ids.filter((id) => id !== moved);
    const index = others.findIndex((id) => {
      const rect = cardElements.get(id)?.getBoundingClientRect();
      return rect !== undefined && rect.top + rect.height / 2 > point.y;
    });
    moveTo(moved, column.status, index < 0 ? others.length : index);
  };


  return (
    <div class="board-page">
      <PageHeader
        back={{ href: '/projects', label: 'Projects' }}
        title={props.project.name}
        truncate
        actions={<>
          <A class={buttonClass('primary')} href={`/projects/${props.project.id}/items/create`}>Create item</A>
          <Button onClick={() => startProjectTimer(navigate, { projectId: props.project.id, projectName: props.project.name, itemId: null, itemTitle: null })}>
            Start timer
          </Button>
          <A class={buttonClass()} href={`/projects/${props.project.id}/archived`}>Archived cards</A>
          <A class={buttonClass()} href={`/projects/${props.project.id}/edit`}>Project settings</A>
        </>}
      />
      <Show when={props.project.archivedAt}>
        <p class="board-archived-note">
          This project is archived. Restore it in <A href={`/projects/${props.project.id}/edit`}>settings</A> to bring it back to your list.
        </p>
      </Show>
      <Show when={banner()}>
        <div class="board-banner" role="alert">
          <span>{banner()}</span>
          <Button size="sm" onClick={() => setBanner('')}>Dismiss</Button>
        </div>
      </Show>
      <div class="board" ref={(element) => { boardElement = element; clickGuard.attach(element); }}>
        <For each={props.project.statuses}>
          {(status, columnIndex) => {
            const column = { status, get ids() { return shownLayout().find((c) => c.status === status)?.ids ?? []; } };
            return (
            <Show
              when={!collapsed().includes(column.status)}
              fallback={
                <button type="button" class="board-column-strip" onClick={() => toggleCollapsed(column.status)}>
                  <ColumnMark index={columnIndex()} count={props.project.statuses.length} />
                  <span>{`Expand ${column.status} (${cardsText(column.ids.length)})`}</span>
                </button>
              }
            >
              <section class="board-column" aria-label={column.status}>
                <header class="board-column-header">
                  <ColumnMark index={columnIndex()} count={props.project.statuses.length} />
                  <h2 class="board-column-name">{column.status}</h2>
                  <span class="muted board-column-count">{column.ids.length.toLocaleString('en-US')}</span>
                  <A class={buttonClass('ghost', 'icon-sm')} href={addCardHref(column.status)} aria-label={`Add item to ${column.status}`} title={`Add item to ${column.status}`}>+</A>
                  <Button size="icon-sm" variant="ghost" label={`${column.status} column actions`}
                    onClick={(event) => openColumnMenu(column.status, event.currentTarget)}>⋯</Button>
                </header>
                <ul class="board-column-cards" ref={(element) => { columnElements.set(column.status, element); bump(); onCleanup(() => columnElements.delete(column.status)); }}>
                  <For each={painted() ? column.ids : column.ids.slice(0, FIRST_PAINT_CARDS)}>
                    {(id) => (
                      <Show when={cards().get(id)}>
                        {(card) => (
                          <BoardCard card={card()} now={now()} timeZone={timeZone()} register={(element) => registerCard(id, element)} onMenu={openCardMenu} />
                        )}
                      </Show>
                    )}
                  </For>
                </ul>
                <Show when={column.ids.length === 0}>
                  <div class="board-column-empty">
                    <p class="muted">No cards.</p>
                    <A class={buttonClass('secondary', 'sm')} href={addCardHref(column.status)}>Add card</A>
                  </div>
                </Show>
              </section>
            </Show>
            );
          }}
        </For>
      </div>
      <Show when={painted()}>
        <Suspense>
          <DragBetweenGroups container={boardElement} groups={groups()} onDragEnded={clickGuard.dragEnded} onDrop={onDrop} />
        </Suspense>
      </Show>
      <Show when={menu()} keyed>
        {(request) => (
          <Suspense>
            <ActionMenu request={request} onClose={() => setMenu((open) => (open === request ? undefined : open))} />
          </Suspense>
        )}
      </Show>
    </div>
  );
}

function LoadedBoard(props: { projectId: string }) {
  const project = createAsync(() => projectBoard(props.projectId));
  return (
    <Show when={project()} fallback={
      <NotFoundPage title="Project not found" message="This project no longer exists." backHref="/projects" backLabel="Projects" inPage />
    }>
      {(loaded) => <Board project={loaded()} />}
    </Show>
  );
}

/** `/projects/:projectId`: the board, "Project not found", or the load failure with "Retry". */
export function BoardPage(props: { projectId: string }) {
  return (
    <ErrorBoundary fallback={(error, reset) => (
      <div class="board-banner" role="alert">
        <span>{`Could not load project: ${errorText(error)}`}</span>
        <Button size="sm" onClick={() => { void refresh([...BOARD_KEYS], true); reset(); }}>Retry</Button>
        <A class={buttonClass('secondary', 'sm')} href="/projects">Back to projects</A>
      </div>
    )}>
      <Suspense fallback={<LoadingLine what="the project" />}>
        <LoadedBoard projectId={props.projectId} />
      </Suspense>
    </ErrorBoundary>
  );
}

