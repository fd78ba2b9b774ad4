/**
 * One autosave instance per note, shared by every editor that shows it.
 * Editors acquire a handle; the last release closes the instance, which then
 * only finishes its work and is forgotten once everything is saved.
 */
import type { Note } from "../note-caches/recent-notes";
import { AutosaveInstance, type AutosaveSnapshot } from "./autosave-instance";
import { NoteReconciler } from "./note-reconciler";
import { isEmpty, type NoteFields, type SendPatch, savedFieldsOf } from "./saved-fields";
import type { TextChange } from "./text-change";

/** What the registry needs from one editor surface. */
export interface EditorAdapter {
  text(): string;
  composing(): boolean;
  /** Applies changes outside the undo history and not as user input. */
  applyChanges(changes: readonly TextChange[]): void;
}

export interface AcquireOptions {
  baseVersion: number;
  lastSaved: NoteFields;
  send: SendPatch;
  cachedVersion: () => number | undefined;
  knownBodyWrite: () => number | undefined;
  initialFields?: NoteFields;
  fetchLatest: () => Promise<Note>;
}

type TextReplacer = (oldText: string, newText: string) => boolean;
type Unlisten = () => void;

export interface HolderHandle {
  readonly autosave: AutosaveInstance;
  onSaved(listener: (note: Note) => void): Unlisten;
  onTitleConflict(listener: (message: string) => void): Unlisten;
  /** Starts the note over from `note` and tells every editor of it to show it again. */
  reload(note: Note): void;
  onReload(listener: (note: Note) => void): Unlisten;
  /** Offers a newer note to the reconciler. */
  receive(note: Note): void;
  attachEditor(adapter: EditorAdapter): Unlisten;
  onTextReplaceRequest(listener: TextReplacer): Unlisten;
  /** Resolves once the instance has finished its final save (or at once when other handles remain). */
  release(): Promise<void>;
}

/** Replaces text on the server for a note no editor holds; answers whether it did. */
export type ServerTextReplacer = (noteId: string, oldText: string, newText: string) => Promise<boolean>;

interface Entry {
  instance: AutosaveInstance;
  reconciler: NoteReconciler;
  handles: Set<HandleState>;
  editors: Set<EditorAdapter>;
}

interface HandleState {
  unlisteners: Set<Unlisten>;
  reloadListeners: Set<(note: Note) => void>;
  replacers: Set<TextReplacer>;
}

export class HolderRegistry {
  private readonly entries = new Map<string, Entry>();

  constructor(
    private readonly hooks: {
      /** Wires an instance's snapshots to the local unsaved copy. */
      onSnapshot?: (noteId: string, snapshot: AutosaveSnapshot) => void;
      replaceOnServer?: ServerTextReplacer;
    } = {},
  ) {}

  private keyOf(noteId: string): string {
    return noteId.toLowerCase();
  }

  handleCount(noteId: string): number {
    return this.entries.get(this.keyOf(noteId))?.handles.size ?? 0;
  }

  hasInstance(noteId: string): boolean {
    return this.entries.has(this.keyOf(noteId));
  }

  instance(noteId: string): AutosaveInstance | undefined {
    return this.entries.get(this.keyOf(noteId))?.instance;
  }

  /** Every instance, for flushing them all when the page hides. */
  instances(): AutosaveInstance[] {
    return [...this.entries.values()].map((entry) => entry.instance);
  }

  private create(noteId: string, options: AcquireOptions): Entry {
    const instance = new AutosaveInstance(options);
    const editors = new Set<EditorAdapter>();
    const entry: Entry = {
      instance,
      editors,
      handles: new Set(),
      reconciler: new NoteReconciler(
        instance,
        {
          currentText: () => (editors.size > 0 ? [...editors][0]!.text() : undefined),
          apply: (changes) => {
            for (const editor of editors) editor.applyChanges(changes);
          },
        },
        options.fetchLatest,
      ),
    };
    // A save's answer may carry changes of other writers (a body patch named a newer version).
    instance.onSaved((note) => entry.reconciler.receive(note));
    instance.subscribe((snapshot) => {
      this.hooks.onSnapshot?.(noteId, snapshot);
      this.forgetWhenDone(noteId, entry);
    });
    this.entries.set(this.keyOf(noteId), entry);
    return entry;
  }

  private forgetWhenDone(noteId: string, entry: Entry): void {
    const snapshot = entry.instance.snapshot();
    const done = entry.instance.isClosed() && entry.handles.size === 0 && snapshot.status === "saved" && isEmpty(snapshot.unsaved);
    if (done && this.entries.get(this.keyOf(noteId)) === entry) this.entries.delete(this.keyOf(noteId));
  }

  acquire(noteId: string, options: AcquireOptions): HolderHandle {
    let entry = this.entries.get(this.keyOf(noteId));
    if (entry) {
      if (entry.instance.isClosed()) entry.instance.reopen();
    } else entry = this.create(noteId, options);
    const current = entry;
    const state: HandleState = { unlisteners: new Set(), reloadListeners: new Set(), replacers: new Set() };
    current.handles.add(state);
    const keep = (unlisten: Unlisten): Unlisten => {
      state.unlisteners.add(unlisten);
      return () => {
        unlisten();
        state.unlisteners.delete(unlisten);
      };
    };
    if (options.initialFields && !isEmpty(options.initialFields)) current.instance.edit(options.initialFields);

    return {
      autosave: current.instance,
      onSaved: (listener) => keep(current.instance.onSaved(listener)),
      onTitleConflict: (listener) => keep(current.instance.onTitleConflict(listener)),
      reload: (note) => {
        current.instance.reset(note.version, savedFieldsOf(note));
        for (const handle of current.handles) for (const listener of [...handle.reloadListeners]) listener(note);
      },
      onReload: (listener) => {
        state.reloadListeners.add(listener);
        return keep(() => state.reloadListeners.delete(listener));
      },
      receive: (note) => current.reconciler.receive(note),
      attachEditor: (adapter) => {
        current.editors.add(adapter);
        current.instance.setComposing(adapter.composing());
        return keep(() => {
          current.editors.delete(adapter);
          current.instance.setComposing(false);
        });
      },
      onTextReplaceRequest: (listener) => {
        state.replacers.add(listener);
        return keep(() => state.replacers.delete(listener));
      },
      release: async () => {
        if (!current.handles.delete(state)) return;
        for (const unlisten of state.unlisteners) unlisten();
        state.unlisteners.clear();
        if (current.handles.size > 0) return;
        await current.instance.close();
        this.forgetWhenDone(noteId, current);
      },
    };
  }

  /** Replaces text in a note whose editor may be gone: in an editor, in the unsaved body, or on the server. */
  async replaceText(noteId: string, oldText: string, newText: string): Promise<boolean> {
    const entry = this.entries.get(this.keyOf(noteId));
    if (!entry) return this.hooks.replaceOnServer ? this.hooks.replaceOnServer(noteId, oldText, newText) : false;
    for (const handle of entry.handles) for (const replace of handle.replacers) if (replace(oldText, newText)) return true;
    const body = entry.instance.snapshot().unsaved.body;
    if (body === undefined || !body.includes(oldText)) return false;
    entry.instance.edit({ body: body.replace(oldText, () => newText) });
    return true;
  }
}
