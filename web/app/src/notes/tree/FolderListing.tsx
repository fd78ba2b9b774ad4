import { A } from '@solidjs/router';
import {
  createMemo, createSignal, ErrorBoundary, For, Match, onCleanup, onMount, Show, Suspense, Switch, type JSX,
} from 'solid-js';
import { errorText } from '../../lib/core/api/error-text';
import { createCursorList } from '../../lib/core/data/cursor-list';
import { refresh } from '../../lib/core/data/refresh';
import { LoadingLine } from '../../ui/data/LoadingLine';
import { ShowMore } from '../../ui/data/ShowMore';
import { Button, buttonClass } from '../../ui/page/Button';
import { shownTitle } from './note-title';
import { ChevronGlyph, FolderGlyph, MoreGlyph, NoteGlyph } from './row-glyphs';
import { justRestoredFolder } from './restored-folder';
import { RenameField } from './RenameField';
import { overlayListing } from './tree-overlay';
import { folderListingPage } from './tree-requests';
import { useTree, type MenuKind } from './tree-state';
import type { ListingItem } from './tree-types';
import { DEFAULT_ROW_HEIGHT, isWindowed, windowRange } from './windowed-run';

type Segment = { kind: 'folder'; item: ListingItem } | { kind: 'run'; notes: ListingItem[] };

/** Folders stand alone; consecutive notes form one run. */
function segmentsOf(items: readonly ListingItem[]): Segment[] {
  const segments: Segment[] = [];
  for (const item of items) {
    const last = segments[segments.length - 1];
    if (item.kind === 'folder') segments.push({ kind: 'folder', item });
    else if (last?.kind === 'run') last.notes.push(item);
    else segments.push({ kind: 'run', notes: [item] });
  }
  return segments;
}

/** The row's options button; a plain button with a title, as a tooltip per row would cost long trees their first paint. */
function optionsButton(kind: MenuKind, id: string, name: string) {
  const tree = useTree();
  return (
    <button
      type="button"
      class={`${buttonClass('ghost', 'icon-sm')} tree-options`}
      aria-label={`Options for ${name}`}
      title={`Options for ${name}`}
      tabIndex={-1}
      onClick={(event) => {
        event.preventDefault();
        event.stopPropagation();
        tree.openMenu({ kind, id, anchor: event.currentTarget.getBoundingClientRect() });
      }}
    >
      <MoreGlyph />
    </button>
  );
}

function NoteRow(props: { item: ListingItem; level: number; style?: JSX.CSSProperties }) {
  const tree = useTree();
  const id = () => props.item.id;
  const title = () => shownTitle(props.item.title);
  const renaming = () => {
    const current = tree.renaming();
    return current?.item.kind === 'note' && current.item.id === id() ? current : null;
  };
  return (
    <div
      role="treeitem"
      aria-level={props.level}
      aria-label={title()}
      aria-current={tree.currentNoteId() === id().toLowerCase() ? 'page' : undefined}
      aria-selected={tree.currentNoteId() === id().toLowerCase()}
      tabIndex={tree.focused() === id() ? 0 : -1}
      class="tree-item"
      data-tree-row="note"
      data-id={id()}
      style={props.style}
      onFocus={(event) => event.target === event.currentTarget && tree.setFocused(id())}
      onContextMenu={(event) => {
        event.preventDefault();
        event.stopPropagation();
        tree.openMenu({ kind: 'note', id: id(), anchor: new DOMRect(event.clientX, event.clientY, 0, 0) });
      }}
    >
      <div class="tree-row" style={{ 'padding-inline-start': `${(props.level - 1) * 14 + 22}px` }}>
        <Show
          when={renaming()}
          fallback={
            <A
              href={`/notes/${id()}`}
              class="tree-link"
              tabIndex={-1}
              draggable={true}
              onDragStart={(event) => tree.drag.start(event, { kind: 'note', id: id() })}
              onDragEnd={() => tree.drag.end()}
            >
              <NoteGlyph />
              <span class="tree-label" classList={{ untitled: !props.item.title }}>{title()}</span>
            </A>
          }
        >
          {(state) => (
            <RenameField
              label="Note title"
              initial={state().text ?? props.item.title ?? ''}
              message={state().message}
              onDone={(text) => void tree.actions.renameNote(id(), text)}
              onCancel={() => tree.setRenaming(null)}
            />
          )}
        </Show>
        {optionsButton('note', id(), title())}
      </div>
    </div>
  );
}

/** Notes in a row of the listing; long runs build only the rows near the visible part of the tree. */
function NoteRun(props: { notes: ListingItem[]; level: number }) {
  return (
    <Show when={isWindowed(props.notes.length)} fallback={<For each={props.notes}>{(item) => <NoteRow item={item} level={props.level} />}</For>}>
      <WindowedRun notes={props.notes} level={props.level} />
    </Show>
  );
}

function WindowedRun(props: { notes: ListingItem[]; level: number }) {
  const tree = useTree();
  let box!: HTMLDivElement;
  const [rowHeight, setRowHeight] = createSignal(DEFAULT_ROW_HEIGHT);
  const [view, setView] = createSignal({ top: 0, bottom: 800 });
  const [firstPaint, setFirstPaint] = createSignal(true);
  const range = createMemo(() =>
    windowRange({ count: props.notes.length, rowHeight: rowHeight(), viewTop: view().top, viewBottom: view().bottom, firstPaint: firstPaint() }),
  );
  const built = createMemo(() => {
    const { start, end } = range();
    const rows = props.notes.slice(start, end).map((item, offset) => ({ item, index: start + offset }));
    // The row being renamed or holding focus is always built.
    const keep = new Set([tree.focused(), tree.renaming()?.item.id]);
    props.notes.forEach((item, index) => {
      if ((index < start || index >= end) && keep.has(item.id)) rows.push({ item, index });
    });
    return rows;
  });
  const measure = () => {
    const scroller = tree.scroller();
    if (!scroller) return;
    const boxTop = box.getBoundingClientRect().top;
    const viewTop = scroller.getBoundingClientRect().top - boxTop;
    setView({ top: viewTop, bottom: viewTop + scroller.clientHeight });
  };
  onMount(() => {
    measure();
    const rows = box.querySelectorAll<HTMLElement>('[data-tree-row]');
    if (rows.length >= 2) setRowHeight(Math.max(1, rows[1]!.offsetTop - rows[0]!.offsetTop) || DEFAULT_ROW_HEIGHT);
    else if (rows.length === 1 && rows[0]!.offsetHeight > 0) setRowHeight(rows[0]!.offsetHeight);
    const frame = requestAnimationFrame(() => setFirstPaint(false));
    const scroller = tree.scroller();
    scroller?.addEventListener('scroll', measure, { passive: true });
    window.addEventListener('resize', measure);
    onCleanup(() => {
      cancelAnimationFrame(frame);
      scroller?.removeEventListener('scroll', measure);
      window.removeEventListener('resize', measure);
    });
  });
  return (
    <div ref={box} class="tree-window" style={{ height: `${props.notes.length * rowHeight()}px` }}>
      <For each={built()}>
        {(row) => (
          <NoteRow item={row.item} level={props.level}
            style={{ position: 'absolute', top: `${row.index * rowHeight()}px`, left: '0', right: '0' }} />
        )}
      </For>
    </div>
  );
}

function FolderRow(props: { item: ListingItem; level: number }) {
  const tree = useTree();
  const id = () => props.item.id;
  const name = () => props.item.name ?? '';
  const isOpen = () => tree.open.isOpen(id());
  const renaming = () => {
    const current = tree.renaming();
    return current?.item.kind === 'folder' && current.item.id === id() ? current : null;
  };
  onMount(() => tree.open.rowShown(id(), tree.arrived(id())));
  const prefetch = () => {
    if (!isOpen()) tree.prefetch(id());
  };
  return (
    <div
      role="treeitem"
      aria-level={props.level}
      aria-label={name()}
      aria-expanded={isOpen()}
      tabIndex={tree.focused() === id() ? 0 : -1}
      class="tree-item"
      classList={{ 'drop-target': tree.drag.target() === id(), 'just-restored': justRestoredFolder() === id() }}
      data-tree-row="folder"
      data-id={id()}
      onFocus={(event) => {
        if (event.target !== event.currentTarget) return;
        tree.setFocused(id());
        prefetch();
      }}
      onContextMenu={(event) => {
        event.preventDefault();
        event.stopPropagation();
        tree.openMenu({ kind: 'folder', id: id(), anchor: new DOMRect(event.clientX, event.clientY, 0, 0) });
      }}
    >
      <div
        class="tree-row tree-folder-row"
        style={{ 'padding-inline-start': `${(props.level - 1) * 14 + 4}px` }}
        draggable={!renaming()}
        onPointerEnter={prefetch}
        onClick={() => tree.open.toggle(id())}
        onDragStart={(event) => tree.drag.start(event, { kind: 'folder', id: id() })}
        onDragEnd={() => tree.drag.end()}
        onDragOver={(event) => {
          if (tree.drag.over(event, id())) event.stopPropagation();
        }}
        onDragLeave={() => tree.drag.leave(id())}
        onDrop={(event) => {
          event.preventDefault();
          event.stopPropagation();
          const item = tree.drag.drop(id());
          if (item?.kind === 'note') void tree.actions.moveNote(item.id, id());
          else if (item?.kind === 'folder') void tree.actions.moveFolder(item.id, id());
        }}
      >
        <ChevronGlyph open={isOpen()} />
        <FolderGlyph />
        <Show when={renaming()} fallback={<span class="tree-label">{name()}</span>}>
          {(state) => (
            <RenameField
              label="Folder name"
              initial={state().text ?? name()}
              message={state().message}
              onDone={(text) => void tree.actions.renameFolder(id(), text)}
              onCancel={() => tree.setRenaming(null)}
            />
          )}
        </Show>
        {optionsButton('folder', id(), name())}
      </div>
      <Show when={isOpen()}>
        <div role="group" class="tree-group">
          <FolderListing folderId={id()} level={props.level + 1} />
        </div>
      </Show>
    </div>
  );
}

function ListingFailure(props: { error: unknown; retry: () => void }) {
  return (
    <div class="tree-failure" role="alert">
      <span>Could not load notes: {errorText(props.error)}</span>
      <Button size="sm" onClick={() => props.retry()}>Retry</Button>
    </div>
  );
}

/** One folder's listing, page by page, as the local copy of the tree has it. */
export function FolderListing(props: { folderId: string | null; level: number }) {
  const tree = useTree();
  return (
    <ErrorBoundary fallback={(error, reset) => <ListingFailure error={error} retry={reset} />}>
      <Suspense fallback={<div class="tree-loading muted"><LoadingLine inline /></div>}>
        <ListingRows folderId={props.folderId} level={props.level} tree={tree} />
      </Suspense>
    </ErrorBoundary>
  );
}

function ListingRows(props: { folderId: string | null; level: number; tree: ReturnType<typeof useTree> }) {
  const list = createCursorList((args, cursor) => folderListingPage(args, cursor), () => props.tree.params(props.folderId));
  const items = createMemo(() => {
    const diff = props.tree.diff();
    return diff ? overlayListing(list.items(), props.folderId, diff) : list.items();
  });
  const segments = createMemo(() => segmentsOf(items()));
  return (
    <>
      <For each={segments()}>
        {(segment) => (
          <Switch>
            <Match when={segment.kind === 'folder' && segment}>{(folder) => <FolderRow item={folder().item} level={props.level} />}</Match>
            <Match when={segment.kind === 'run' && segment}>{(run) => <NoteRun notes={run().notes} level={props.level} />}</Match>
          </Switch>
        )}
      </For>
      <Show when={items().length === 0 && !list.pending()}>
        <div class="tree-empty muted" style={{ 'padding-inline-start': `${(props.level - 1) * 14 + 22}px` }}>
          {props.folderId === null ? 'No notes yet.' : 'Empty folder'}
        </div>
      </Show>
      <Show when={list.error()}>{(error) => <ListingFailure error={error()} retry={() => void refresh('notes:tree')} />}</Show>
      <div style={{ 'padding-inline-start': `${(props.level - 1) * 14 + 22}px` }}>
        <ShowMore list={list} />
      </div>
    </>
  );
}
