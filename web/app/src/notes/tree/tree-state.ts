import { createAsync, useLocation, useNavigate } from '@solidjs/router';
import { createContext, createEffect, createMemo, createSignal, untrack, useContext } from 'solid-js';
import { ApiRequestError } from '../../lib/core/api/api-request-error';
import { errorText } from '../../lib/core/api/error-text';
import { createLocalOverride } from '../../lib/core/data/local-override';
import { showUndo } from '../../lib/core/toasts/show-undo';
import type { Account } from '../../main/session/account';
import { shownSettings } from '../../main/session/signed-in-account';
import { createOpenFolders } from './auto-open';
import type { DragState } from './drag-moves';
import { patchNoteMetadata } from './metadata-patch';
import { descendantsOf } from './move-targets';
import { shownTitle } from './note-title';
import { justRestoredFolder, publishRestoredFolder } from './restored-folder';
import {
  createFolder, createNote, folderExpansion, moveFolder, noteTree, renameFolder, restoreFolder, restoreNote,
  trashFolder, trashNote,
} from './tree-requests';
import { diffTrees, type TreeDiff } from './tree-overlay';
import type { ListingParams, NoteFolder, NoteSummary, NoteTree, TreeItemRef, TreeOrder } from './tree-types';

const ORDERS: readonly TreeOrder[] = ['name_asc', 'name_desc', 'modified_desc', 'modified_asc', 'created_desc', 'created_asc'];
const NOTE_PATH = /^\/notes\/([0-9a-fA-F-]{36})(?:\/|$)/;

/** The note the address shows, if any. */
export const noteIdInPath = (pathname: string) => NOTE_PATH.exec(pathname)?.[1]?.toLowerCase();

/** The tree order and folders-first choice of the account's notes settings, with their defaults. */
export function treeSettingsOf(settings: Record<string, unknown>): { order: TreeOrder; foldersFirst: boolean } {
  const notes = (settings.notes ?? {}) as { treeOrder?: unknown; foldersFirst?: unknown };
  const order = ORDERS.includes(notes.treeOrder as TreeOrder) ? (notes.treeOrder as TreeOrder) : 'name_asc';
  return { order, foldersFirst: typeof notes.foldersFirst === 'boolean' ? notes.foldersFirst : true };
}

export type Renaming = { item: TreeItemRef; text?: string; message?: string };

/** Everything the rows of one tree share: the snapshot and its local copy, open folders, editing and the actions. */
export function createTreeState(account: () => Account) {
  const navigate = useNavigate();
  const location = useLocation();
  const server = createAsync(() => noteTree(), { deferStream: true });
  const [local, setLocal] = createLocalOverride<NoteTree | undefined>(server);
  const settings = createMemo(() => treeSettingsOf(shownSettings(account())));
  const diff = createMemo<TreeDiff | undefined>(() => {
    const [theirs, mine] = [server(), local()];
    return theirs && mine ? diffTrees(theirs, mine) : undefined;
  });
  const folders = createMemo(() => new Map((local()?.folders ?? []).map((folder) => [folder.id, folder])));
  const notes = createMemo(() => new Map((local()?.notes ?? []).map((note) => [note.id, note])));
  const open = createOpenFolders();
  const [actionError, setActionError] = createSignal('');
  const [renaming, setRenaming] = createSignal<Renaming | null>(null);
  const [focused, setFocused] = createSignal<string | null>(null);
  let creatingFolder = false;

  const params = (folderId: string | null): ListingParams => ({ folderId, ...settings() });
  const currentNoteId = () => noteIdInPath(location.pathname);

  const revealWithAncestors = (folderId: string | null) => {
    const seen = new Set<string>();
    let at: string | null | undefined = folderId;
    while (at && !seen.has(at)) {
      seen.add(at);
      open.reveal(at);
      at = untrack(folders).get(at)?.parentId;
    }
  };

  // A folder just restored (here or on the trash page) opens with its ancestors.
  createEffect(() => {
    const id = justRestoredFolder();
    if (id && folders().has(id)) revealWithAncestors(id);
  });

  const editLocal = (change: (tree: NoteTree) => NoteTree) =>
    setLocal((tree) => (tree ? change(tree) : tree));
  /** Puts the server's snapshot back after a failed optimistic change. */
  const undoLocal = () => setLocal(() => server());

  const run = async (failure: string, work: () => Promise<unknown>) => {
    setActionError('');
    try {
      await work();
    } catch (error) {
      undoLocal();
      setActionError(`${failure}: ${errorText(error)}`);
    }
  };

  const withNote = (id: string, change: (note: NoteSummary) => NoteSummary) =>
    editLocal((tree) => ({ ...tree, notes: tree.notes.map((note) => (note.id === id ? change(note) : note)) }));
  const withFolder = (id: string, change: (folder: NoteFolder) => NoteFolder) =>
    editLocal((tree) => ({ ...tree, folders: tree.folders.map((folder) => (folder.id === id ? change(folder) : folder)) }));

  const actions = {
    newNote: (folderId: string | null, templateId?: string) =>
      run('Could not create note', async () => {
        const note = await createNote({ folderId, ...(templateId ? { templateId } : {}) });
        if (folderId) revealWithAncestors(folderId);
        navigate(`/notes/${note.id}`, { state: { selectTitle: true } });
      }),

    newFolder: (parentId: string | null) => {
      if (creatingFolder) return Promise.resolve();
      creatingFolder = true;
      return run('Could not create folder', async () => {
        const folder = await createFolder('New folder', parentId);
        if (parentId) revealWithAncestors(parentId);
        setRenaming({ item: { kind: 'folder', id: folder.id } });
      }).finally(() => (creatingFolder = false));
    },

    async renameNote(id: string, typed: string) {
      const note = notes().get(id);
      const title = typed.trim();
      setRenaming(null);
      if (!note || !title || title === note.title) return;
      setActionError('');
      withNote(id, (current) => ({ ...current, title }));
      try {
        await patchNoteMetadata(id, note.version, { title });
      } catch (error) {
        undoLocal();
        if (error instanceof ApiRequestError && error.code === 'conflict') {
          setRenaming({ item: { kind: 'note', id }, text: typed, message: `A note named “${title}” already exists. Pick another title.` });
        } else setActionError(`Could not rename: ${errorText(error)}`);
      }
    },

    renameFolder(id: string, typed: string) {
      const folder = folders().get(id);
      const name = typed.trim();
      setRenaming(null);
      if (!folder || !name || name === folder.name) return Promise.resolve();
      withFolder(id, (current) => ({ ...current, name }));
      return run('Could not rename', () => renameFolder(id, name));
    },

    moveNote(id: string, folderId: string | null) {
      const note = notes().get(id);
      if (!note || note.folderId === folderId) return Promise.resolve();
      withNote(id, (current) => ({ ...current, folderId }));
      return run('Could not move', () => patchNoteMetadata(id, note.version, { folderId }));
    },

    moveFolder(id: string, parentId: string | null) {
      const folder = folders().get(id);
      if (!folder || folder.parentId === parentId) return Promise.resolve();
      withFolder(id, (current) => ({ ...current, parentId }));
      return run('Could not move', () => moveFolder(id, parentId));
    },

    trashNote(id: string) {
      const note = notes().get(id);
      if (!note) return Promise.resolve();
      const wasShown = currentNoteId() === id.toLowerCase();
      editLocal((tree) => ({ ...tree, notes: tree.notes.filter((other) => other.id !== id) }));
      if (wasShown) navigate('/notes');
      return run('Could not delete note', async () => {
        await trashNote(id);
        showUndo({
          text: `Moved "${shownTitle(note.title)}" to the trash.`,
          undo: () =>
            run('Could not restore note', async () => {
              await restoreNote(id);
              if (wasShown) navigate(`/notes/${id}`);
            }),
        });
      });
    },

    trashFolder(id: string) {
      const folder = folders().get(id);
      const tree = local();
      if (!folder || !tree) return Promise.resolve();
      const inside = descendantsOf(id, tree.folders);
      const shownNote = currentNoteId();
      const showsNoteInside = tree.notes.some((note) => note.id.toLowerCase() === shownNote && note.folderId !== null && inside.has(note.folderId));
      editLocal((current) => ({
        folders: current.folders.filter((other) => !inside.has(other.id)),
        notes: current.notes.filter((note) => note.folderId === null || !inside.has(note.folderId)),
      }));
      if (showsNoteInside) navigate('/notes');
      return run('Could not delete folder', async () => {
        await trashFolder(id);
        showUndo({
          text: `Moved folder "${folder.name}" to the trash.`,
          undo: () =>
            run('Could not restore folder', async () => {
              await restoreFolder(id);
              publishRestoredFolder(id);
            }),
        });
      });
    },
  };

  return {
    server, local, diff, settings, params, folders, notes, open, actions,
    actionError, setActionError, renaming, setRenaming, focused, setFocused, currentNoteId,
    prefetch: (folderId: string) => folderExpansion.prefetch(params(folderId)),
    arrived: (folderId: string) => folderExpansion.arrived(params(folderId)),
    navigate,
  };
}

export type TreeState = ReturnType<typeof createTreeState>;

export type MenuKind = 'note' | 'folder' | 'empty' | 'move';
export type MenuRequest = { kind: MenuKind; id?: string; anchor: DOMRect };

/** The tree's state with what its rows need from the tree element: dragging, menus and the scrolling box. */
export type TreeView = TreeState & {
  drag: DragState;
  openMenu(request: MenuRequest): void;
  scroller(): HTMLElement | undefined;
};

export const TreeContext = createContext<TreeView>();

export function useTree(): TreeView {
  const tree = useContext(TreeContext);
  if (!tree) throw new Error('useTree must be used inside the notes tree');
  return tree;
}
