import { DropdownMenu } from '@kobalte/core/dropdown-menu';
import { A, createAsync, useNavigate } from '@solidjs/router';
import { createEffect, createMemo, createSignal, For, on, onCleanup, Show } from 'solid-js';
import { errorText } from '../lib/core/api/error-text';
import { createCursorList } from '../lib/core/data/cursor-list';
import { movedToTrashText } from '../lib/core/data/delete-texts';
import { formatBytes } from '../lib/core/files/byte-size';
import { downloadFile, openFile } from '../lib/core/files/file-address';
import { FILE_KIND_LABELS, fileKind } from '../lib/core/files/file-kind';
import { uploadQueue } from '../lib/core/files/upload-queue';
import { showUndo } from '../lib/core/toasts/show-undo';
import { Button } from '../ui/page/Button';
import { EmptyState } from '../ui/page/EmptyState';
import { PageHeader } from '../ui/page/PageHeader';
import {
  createFolder, type FileItem, type FileSort, fileFolders, fileListing, filesExpansion, type ItemRef, moveItems, renameItem, restoreItems,
  type SortDirection, storageUsage, trashItems,
} from './file-requests';
import { FileIcon } from './FileIcon';
import { useFilesCommands } from './files-commands';
import { FilePreview, previewable } from './FilePreview';
import { droppedFiles, pickedFiles, placeInFolders } from './folder-upload';
import { MoveDialog } from './MoveDialog';
import { UploadPanel } from './UploadPanel';
import './files.css';

const SORTS: { label: string; sort: FileSort; direction: SortDirection }[] = [
  { label: 'Name (A to Z)', sort: 'name', direction: 'asc' },
  { label: 'Name (Z to A)', sort: 'name', direction: 'desc' },
  { label: 'Newest first', sort: 'updated_at', direction: 'desc' },
  { label: 'Oldest first', sort: 'updated_at', direction: 'asc' },
  { label: 'Largest first', sort: 'size', direction: 'desc' },
  { label: 'Smallest first', sort: 'size', direction: 'asc' },
];

const UNAVAILABLE = 'Uploads are unavailable right now. Try again later.';

const refOf = (item: FileItem): ItemRef => ({ kind: item.kind, id: item.id });
const itemsText = (n: number) => (n === 1 ? '1 item' : `${n.toLocaleString('en-US')} items`);

/** The files explorer of one folder (null: "My files"). */
export function FilesExplorer(props: { folderId: string | null }) {
  const navigate = useNavigate();
  const folders = createAsync(() => fileFolders());
  const usage = createAsync(() => storageUsage());
  const [typed, setTyped] = createSignal('');
  const [q, setQ] = createSignal('');
  const [sortIndex, setSortIndex] = createSignal(0);
  const [failure, setFailure] = createSignal<string | null>(null);
  const [selected, setSelected] = createSignal<ReadonlySet<string>>(new Set());
  const [anchor, setAnchor] = createSignal<string | null>(null);
  const [renaming, setRenaming] = createSignal<string | null>(null);
  const [moving, setMoving] = createSignal<ItemRef[] | null>(null);
  const [preview, setPreview] = createSignal<FileItem | null>(null);
  const [dropping, setDropping] = createSignal(false);
  let fileInput: HTMLInputElement | undefined;
  let folderInput: HTMLInputElement | undefined;

  let searchTimer: ReturnType<typeof setTimeout> | undefined;
  const search = (text: string) => {
    setTyped(text);
    clearTimeout(searchTimer);
    searchTimer = setTimeout(() => setQ(text.trim()), 250);
  };
  onCleanup(() => clearTimeout(searchTimer));

  const sort = () => SORTS[sortIndex()]!;
  const list = createCursorList(
    (args: { folderId: string | null; q: string; sort: FileSort; direction: SortDirection }, cursor) => fileListing(args, cursor),
    () => ({ folderId: q() ? null : props.folderId, q: q(), sort: sort().sort, direction: sort().direction }),
  );
  const items = () => list.items();
  const folderById = createMemo(() => new Map((folders() ?? []).map((folder) => [folder.id, folder])));
  const currentName = () => (props.folderId ? folderById().get(props.folderId)?.name ?? 'Folder' : 'My files');
  const crumbs = createMemo(() => {
    const trail: { id: string | null; name: string }[] = [];
    const seen = new Set<string>();
    for (let id = props.folderId; id && !seen.has(id); ) {
      seen.add(id);
      const folder = folderById().get(id);
      if (!folder) break;
      trail.unshift({ id: folder.id, name: folder.name });
      id = folder.parentId ?? null;
    }
    return [{ id: null, name: 'My files' }, ...trail];
  });

  // The selection is cut to what is shown and cleared when the folder changes.
  createEffect(on(() => props.folderId, () => setSelected(new Set<string>())));
  createEffect(() => {
    const shown = new Set(items().map((item) => item.id));
    const kept = [...selected()].filter((id) => shown.has(id));
    if (kept.length !== selected().size) setSelected(new Set(kept));
  });
  const chosen = () => items().filter((item) => selected().has(item.id));

  const act = async (work: () => Promise<unknown>) => {
    setFailure(null);
    try {
      await work();
    } catch (error) {
      setFailure(errorText(error));
    }
  };

  const clickRow = (item: FileItem, event: MouseEvent) => {
    const next = new Set(selected());
    if (event.shiftKey && anchor()) {
      const ids = items().map((entry) => entry.id);
      const [from = 0, to = 0] = [ids.indexOf(anchor()!), ids.indexOf(item.id)].sort((a, b) => a - b);
      for (const id of ids.slice(from, to + 1)) next.add(id);
    } else if (event.ctrlKey || event.metaKey) {
      if (next.has(item.id)) next.delete(item.id);
      else next.add(item.id);
      setAnchor(item.id);
    } else {
      next.clear();
      next.add(item.id);
      setAnchor(item.id);
    }
    setSelected(next);
  };
  const toggle = (id: string) => {
    const next = new Set(selected());
    if (next.has(id)) next.delete(id);
    else next.add(id);
    setSelected(next);
    setAnchor(id);
  };

  const openItem = (item: FileItem) => {
    if (item.kind === 'folder') navigate(`/files/${item.id}`);
    else void act(() => openFile(item.id));
  };

  const trash = (targets: FileItem[]) =>
    act(async () => {
      const refs = targets.map(refOf);
      await trashItems(refs);
      setSelected(new Set<string>());
      showUndo({
        text: targets.length === 1 ? movedToTrashText({ name: targets[0]!.name }) : movedToTrashText({ count: targets.length }),
        undo: () => restoreItems(refs).catch((error: unknown) => setFailure(`Could not restore: ${errorText(error)}`)),
      });
    });

  // Focus goes back to the row once its name field closes.
  const focusRow = (id: string) =>
    setTimeout(() => document.querySelector<HTMLElement>(`tr[data-id="${CSS.escape(id)}"]`)?.focus(), 0);
  const rename = (item: FileItem, name: string) => {
    if (renaming() !== item.id) return;
    setRenaming(null);
    focusRow(item.id);
    const trimmed = name.trim();
    if (!trimmed || trimmed === item.name) return;
    void act(() => renameItem(refOf(item), trimmed));
  };

  const newFolder = () =>
    act(async () => {
      const folder = await createFolder('New folder', props.folderId);
      setRenaming(folder.id);
    });

  const queue = (files: { file: File; folderId: string | null }[]) => {
    if (usage() && !usage()!.enabled) {
      setFailure(UNAVAILABLE);
      return;
    }
    for (const { file, folderId } of files) uploadQueue.add([file], folderId);
  };
  const upload = (picked: readonly File[]) => queue(picked.map((file) => ({ file, folderId: props.folderId })));
  const uploadFolder = (picked: readonly File[]) =>
    act(async () => queue(await placeInFolders(pickedFiles(picked), props.folderId)));

  const onDrop = (event: DragEvent) => {
    event.preventDefault();
    setDropping(false);
    const transfer = event.dataTransfer;
    if (!transfer) return;
    const hasFolders = [...transfer.items].some((item) => item.webkitGetAsEntry()?.isDirectory);
    if (!hasFolders) return upload([...transfer.files]);
    void act(async () => queue(await placeInFolders(await droppedFiles(transfer.items), props.folderId)));
  };
  const fromSystem = (event: DragEvent) => event.dataTransfer?.types.includes('Files') ?? false;

  // Rows dragged onto a folder or a breadcrumb move there.
  const startRowDrag = (item: FileItem, event: DragEvent) => {
    const moving = selected().has(item.id) ? chosen() : [item];
    event.dataTransfer?.setData('application/x-morvantile-files', JSON.stringify(moving.map(refOf)));
    event.dataTransfer?.setData('text/plain', moving.length === 1 ? 'Move 1 item' : `Move ${moving.length} items`);
  };
  const dropRows = (folderId: string | null, event: DragEvent) => {
    const data = event.dataTransfer?.getData('application/x-morvantile-files');
    if (!data) return;
    event.preventDefault();
    event.stopPropagation();
    const refs = (JSON.parse(data) as ItemRef[]).filter((ref) => ref.id !== folderId);
    if (refs.length > 0) void act(() => moveItems(refs, folderId));
  };
  const allowRowDrop = (event: DragEvent) => {
    if (event.dataTransfer?.types.includes('application/x-morvantile-files')) event.preventDefault();
  };

  const usedIn = (item: FileItem) => {
    const links = item.links ?? [];
    const label = (link: (typeof links)[number]) =>
      `${link.kind === 'note' ? 'Note' : 'Chat'}: ${link.title || (link.kind === 'note' ? 'Untitled' : 'Untitled chat')}`;
    return (
      <>
        <For each={links.slice(0, 2)}>
          {(link) => <A class="used-link" href={link.kind === 'note' ? `/notes/${link.id}` : `/chats/${link.id}`}>{label(link)}</A>}
        </For>
        <Show when={links.length > 2}><span class="muted">+{links.length - 2}</span></Show>
      </>
    );
  };

  const rowMenu = (item: FileItem) => (
    <DropdownMenu placement="bottom-end">
      <DropdownMenu.Trigger class="icon-button" aria-label={`Options for ${item.name}`}>⋯</DropdownMenu.Trigger>
      <DropdownMenu.Portal>
        <DropdownMenu.Content class="menu">
          <DropdownMenu.Item class="menu-item" onSelect={() => openItem(item)}>Open</DropdownMenu.Item>
          <Show when={item.kind === 'file' && previewable(item)}>
            <DropdownMenu.Item class="menu-item" onSelect={() => setPreview(item)}>Preview</DropdownMenu.Item>
          </Show>
          <Show when={item.kind === 'file'}>
            <DropdownMenu.Item class="menu-item" onSelect={() => void act(() => downloadFile(item.id))}>Download</DropdownMenu.Item>
          </Show>
          <DropdownMenu.Item class="menu-item" onSelect={() => setTimeout(() => setRenaming(item.id), 0)}>Rename</DropdownMenu.Item>
          <DropdownMenu.Item class="menu-item" onSelect={() => setMoving([refOf(item)])}>Move to…</DropdownMenu.Item>
          <DropdownMenu.Item class="menu-item menu-danger" onSelect={() => void trash([item])}>Move to trash</DropdownMenu.Item>
        </DropdownMenu.Content>
      </DropdownMenu.Portal>
    </DropdownMenu>
  );

  // Keys of the list act on the focused row, else on the selection.
  const focusedItem = () => {
    const id = (document.activeElement as HTMLElement | null)?.closest<HTMLElement>('tr[data-id]')?.dataset.id;
    return items().find((item) => item.id === id);
  };
  const listRegion = useFilesCommands({
    open: () => { const item = focusedItem() ?? (chosen().length === 1 ? chosen()[0] : undefined); if (item) openItem(item); },
    rename: () => { const item = focusedItem() ?? (chosen().length === 1 ? chosen()[0] : undefined); if (item) setRenaming(item.id); },
    trash: () => { const targets = chosen().length > 0 ? chosen() : [focusedItem()].filter((item): item is FileItem => !!item); if (targets.length > 0) void trash(targets); },
    selectAll: () => setSelected(new Set(items().map((item) => item.id))),
    selectNone: () => setSelected(new Set<string>()),
    toggleFocused: () => { const item = focusedItem(); if (item) toggle(item.id); },
  });

  const sortBy = (column: FileSort) => {
    const current = sort();
    const direction: SortDirection = current.sort === column && current.direction === (column === 'name' ? 'asc' : 'desc')
      ? (column === 'name' ? 'desc' : 'asc')
      : column === 'name' ? 'asc' : 'desc';
    setSortIndex(SORTS.findIndex((entry) => entry.sort === column && entry.direction === direction));
  };

  return (
    <div class="files-page">
      <PageHeader
        title="Files"
        actions={
          <div class="row-wrap">
            <Button onClick={() => void newFolder()}>New folder</Button>
            <Button variant="primary" onClick={() => fileInput?.click()}>Upload files</Button>
            <Button onClick={() => folderInput?.click()}>Upload a folder</Button>
          </div>
        }
      />
      <input ref={fileInput} type="file" multiple hidden data-testid="file-picker"
        onChange={(event) => { upload([...(event.currentTarget.files ?? [])]); event.currentTarget.value = ''; }} />
      <input ref={folderInput} type="file" multiple hidden {...{ webkitdirectory: true }}
        onChange={(event) => { void uploadFolder([...(event.currentTarget.files ?? [])]); event.currentTarget.value = ''; }} />

      <nav class="files-crumbs" aria-label="Folder path">
        <For each={crumbs()}>
          {(crumb, index) => (
            <>
              <Show when={index() > 0}><span class="muted" aria-hidden="true">/</span></Show>
              <A href={crumb.id ? `/files/${crumb.id}` : '/files'} onDragOver={allowRowDrop} onDrop={(event) => dropRows(crumb.id, event)}
                aria-current={crumb.id === props.folderId ? 'page' : undefined}>{crumb.name}</A>
            </>
          )}
        </For>
      </nav>

      <div class="files-tools row-wrap">
        <input class="input files-search" type="search" value={typed()} onInput={(event) => search(event.currentTarget.value)}
          placeholder={props.folderId ? `Search in ${currentName()}` : 'Search files'}
          aria-label={props.folderId ? `Search in ${currentName()}` : 'Search files'} />
        <label class="files-sort">
          <span>Sort by</span>
          <select class="input" value={sortIndex()} onChange={(event) => setSortIndex(Number(event.currentTarget.value))}>
            <For each={SORTS}>{(entry, index) => <option value={index()}>{entry.label}</option>}</For>
          </select>
        </label>
        <Show when={usage()}>
          {(shown) => (
            <A class="files-meter" href="/files/trash" title="Trash">
              <span>Storage used</span>
              <meter min={0} max={shown().quotaBytes} value={shown().usedBytes + shown().trashedBytes} />
              <span>{formatBytes(shown().usedBytes)} of {formatBytes(shown().quotaBytes)}</span>
            </A>
          )}
        </Show>
      </div>

      <Show when={failure()}>
        <div class="files-alert" role="alert">
          <span>{failure()}</span>
          <Button size="sm" variant="ghost" onClick={() => setFailure(null)}>Dismiss</Button>
        </div>
      </Show>

      <Show when={chosen().length > 0}>
        <div class="files-selection row-wrap" role="toolbar" aria-label={`Options for ${chosen().length} items`}>
          <strong>{chosen().length} selected</strong>
          <Button size="sm" onClick={() => setMoving(chosen().map(refOf))}>{`Move ${chosen().length} items to…`}</Button>
          <Button size="sm" variant="danger" onClick={() => void trash(chosen())}>{`Move ${chosen().length} items to trash`}</Button>
          <Button size="sm" variant="ghost" onClick={() => setSelected(new Set<string>())}>Clear</Button>
        </div>
      </Show>

      <section
        ref={listRegion}
        class="files-list"
        classList={{ dropping: dropping() }}
        aria-label="Files and folders"
        onDragOver={(event) => { if (fromSystem(event)) { event.preventDefault(); setDropping(true); } }}
        onDragLeave={(event) => { if (event.currentTarget === event.target) setDropping(false); }}
        onDrop={(event) => (fromSystem(event) ? onDrop(event) : undefined)}
        data-testid="files-drop-zone"
      >
        <Show when={dropping()}><div class="files-drop-hint">Drop to add to {currentName()}</div></Show>
        <Show when={items().length > 0} fallback={
          <Show when={!list.pending()}>
            <Show when={q()} fallback={
              <EmptyState
                message="Drop lecture slides, readings and notes here"
                description="PDFs, Word documents, slides, images, or a whole folder at once."
                action={<div class="row-wrap">
                  <Button variant="primary" onClick={() => fileInput?.click()}>Upload files</Button>
                  <Button onClick={() => folderInput?.click()}>Upload a folder</Button>
                </div>}
              />
            }>
              <EmptyState variant="inline" message="No files or folders match your search." live />
            </Show>
          </Show>
        }>
          <table class="files-table">
            <thead>
              <tr>
                <th class="col-select">
                  <input type="checkbox" aria-label="Select all" checked={chosen().length === items().length}
                    onChange={(event) => setSelected(new Set<string>(event.currentTarget.checked ? items().map((item) => item.id) : []))} />
                </th>
                <th><button type="button" class="column-sort" onClick={() => sortBy('name')}>Name</button></th>
                <th class="col-kind">Kind</th>
                <th class="col-date"><button type="button" class="column-sort" onClick={() => sortBy('updated_at')}>Modified</button></th>
                <th class="col-used">Used in</th>
                <th class="col-size"><button type="button" class="column-sort" onClick={() => sortBy('size')}>Size</button></th>
                <th class="col-menu"><span class="visually-hidden">Options</span></th>
              </tr>
            </thead>
            <tbody>
              <For each={items()}>
                {(item) => (
                  <tr
                    data-id={item.id}
                    tabIndex={0}
                    aria-selected={selected().has(item.id)}
                    classList={{ selected: selected().has(item.id) }}
                    draggable={true}
                    onDragStart={(event) => startRowDrag(item, event)}
                    onDragOver={item.kind === 'folder' ? allowRowDrop : undefined}
                    onDrop={item.kind === 'folder' ? (event) => dropRows(item.id, event) : undefined}
                    onClick={(event) => clickRow(item, event)}
                    onDblClick={() => openItem(item)}
                    onMouseEnter={() => item.kind === 'folder' && filesExpansion.prefetch({ folderId: item.id, sort: sort().sort, direction: sort().direction })}
                  >
                    <td class="col-select" onClick={(event) => event.stopPropagation()}>
                      <input type="checkbox" aria-label={`Select ${item.name}`} checked={selected().has(item.id)} onChange={() => toggle(item.id)} />
                    </td>
                    <td class="col-name">
                      <Show when={renaming() === item.id} fallback={
                        <button type="button" class="file-name" onClick={(event) => { event.stopPropagation(); openItem(item); }}>
                          <span class="file-icon" aria-hidden="true"><FileIcon kind={item.kind === 'folder' ? 'folder' : fileKind(item.contentType ?? '', item.name)} /></span>
                          {item.name}
                        </button>
                      }>
                        <input class="input" aria-label={item.kind === 'folder' ? 'Folder name' : 'File name'} value={item.name}
                          ref={(element) => setTimeout(() => { element.focus(); element.select(); }, 0)}
                          onClick={(event) => event.stopPropagation()}
                          onKeyDown={(event) => {
                            if (event.key === 'Enter') rename(item, event.currentTarget.value);
                            if (event.key === 'Escape') {
                              event.stopPropagation();
                              setRenaming(null);
                              focusRow(item.id);
                            }
                          }}
                          onBlur={(event) => rename(item, event.currentTarget.value)} />
                      </Show>
                      <Show when={q() && item.parentId}>
                        <span class="muted file-where">in {folderById().get(item.parentId!)?.name ?? 'a folder'}</span>
                      </Show>
                    </td>
                    <td class="col-kind">{item.kind === 'folder' ? 'Folder' : FILE_KIND_LABELS[fileKind(item.contentType ?? '', item.name)]}</td>
                    <td class="col-date">{new Date(item.updatedAt).toLocaleDateString()}</td>
                    <td class="col-used">{item.kind === 'file' ? usedIn(item) : null}</td>
                    <td class="col-size">{item.kind === 'folder' ? itemsText(item.itemCount ?? 0) : formatBytes(item.size ?? 0)}</td>
                    <td class="col-menu" onClick={(event) => event.stopPropagation()}>{rowMenu(item)}</td>
                  </tr>
                )}
              </For>
            </tbody>
          </table>
          <Show when={list.hasMore()}>
            <Button onClick={() => list.loadMore()} disabled={list.pending()}>More files</Button>
          </Show>
        </Show>
      </section>

      <UploadPanel />
      <MoveDialog items={moving()} folders={folders() ?? []} from={q() ? undefined : props.folderId} onClose={() => setMoving(null)}
        onMove={(target) => { const refs = moving()!; setMoving(null); void act(() => moveItems(refs, target)); }} />
      <FilePreview file={preview()} onClose={() => setPreview(null)} />
    </div>
  );
}
