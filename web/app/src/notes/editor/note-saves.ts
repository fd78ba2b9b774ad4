/**
 * The page's one holder registry of note saves, wired to the API, the note
 * caches, the local unsaved copy and the query refreshes that follow a save.
 * Hiding or leaving the page sends every pending save as a keep-alive request
 * and writes every unsaved copy at once.
 */
import { ApiRequestError } from "../../lib/core/api/api-request-error";
import { api } from "../../lib/core/api/client";
import { refresh } from "../../lib/core/data/refresh";
import { ownPageId } from "../../lib/core/storage/page-presence";
import { registerNoteSavesSettler } from "../../main/updates/pending-work";
import { knownBodyWriteVersion, recordBodyWrite } from "../note-caches/known-body-writes";
import { type Note, recentNoteVersion, rememberNote } from "../note-caches/recent-notes";
import { type HolderHandle, HolderRegistry } from "./holder-registry";
import { fetchNote } from "./note-read";
import type { NoteFields } from "./saved-fields";
import { sendNotePatch } from "./save-request";
import { type RestoredEdits, UnsavedCopies } from "./unsaved-copy";

const TREE_REFRESH_DELAY_MS = 5000;
const LINK_VIEWS_REFRESH_DELAY_MS = 800;
const SERVER_REPLACE_ATTEMPTS = 3;

function delayed(keys: readonly string[], delay: number) {
  let timer: ReturnType<typeof setTimeout> | undefined;
  return {
    restart() {
      if (timer !== undefined) clearTimeout(timer);
      timer = setTimeout(() => {
        timer = undefined;
        void refresh(keys);
      }, delay);
    },
    cancel() {
      if (timer !== undefined) clearTimeout(timer);
      timer = undefined;
    },
  };
}

const treeRefresh = delayed(["notes:tree"], TREE_REFRESH_DELAY_MS);
const linkViewsRefresh = delayed(["notes:backlinks", "notes:links", "notes:graph"], LINK_VIEWS_REFRESH_DELAY_MS);

const storage = () => {
  try {
    return globalThis.localStorage ?? null;
  } catch {
    return null;
  }
};

export const unsavedCopies = new UnsavedCopies(storage, ownPageId);

/** Reads a note, replaces the first occurrence of `oldText`, and patches it with the version read. */
async function replaceOnServer(noteId: string, oldText: string, newText: string): Promise<boolean> {
  for (let attempt = 1; attempt <= SERVER_REPLACE_ATTEMPTS; attempt++) {
    const note = await fetchNote(noteId);
    if (!note.body.includes(oldText)) return false;
    try {
      const saved = await api.updateNote({
        path: { noteId },
        body: { version: note.version, body: note.body.replace(oldText, () => newText) },
      });
      rememberNote(saved);
      recordBodyWrite(noteId, saved.version);
      treeRefresh.restart();
      return true;
    } catch (error) {
      if (!(error instanceof ApiRequestError && error.code === "version_conflict") || attempt === SERVER_REPLACE_ATTEMPTS) throw error;
    }
  }
  return false;
}

export const noteHolders = new HolderRegistry({
  onSnapshot: (noteId, snapshot) => unsavedCopies.onSnapshot(noteId, snapshot),
  replaceOnServer,
});

function afterSave(note: Note, fields: NoteFields): void {
  rememberNote(note);
  const metadata = fields.title !== undefined || fields.tags !== undefined || fields.aliases !== undefined;
  if (metadata) {
    treeRefresh.cancel();
    void refresh(fields.tags !== undefined ? ["notes:tree", "notes:tags"] : ["notes:tree"]);
  } else treeRefresh.restart();
  linkViewsRefresh.restart();
}

/**
 * Holds a note for one editor: starts from the local unsaved copy when one is
 * kept, no instance exists yet and the page that wrote it is not among
 * `openPages` (the pages open now).
 */
export function holdNote(note: Note, openPages: ReadonlySet<string> | null): { handle: HolderHandle; restored: RestoredEdits | null } {
  const restored = noteHolders.hasInstance(note.id) ? null : unsavedCopies.restore(note, openPages);
  // The server's body changed since the copy's base (another device wrote it):
  // a body write the editor has not seen, so the first save names the copy's
  // version, is refused, and merges the two bodies instead of replacing theirs.
  if (restored && restored.version < note.version && restored.fields.body !== undefined && restored.lastSaved.body !== note.body) {
    recordBodyWrite(note.id, note.version);
  }
  const handle = noteHolders.acquire(note.id, {
    baseVersion: restored?.version ?? note.version,
    lastSaved: restored?.lastSaved ?? { title: note.title, body: note.body, tags: [...note.tags], aliases: [...note.aliases] },
    send: async (fields, version, keepAlive) => {
      const outcome = await sendNotePatch(note.id, fields, version, keepAlive);
      if (outcome.kind === "saved") afterSave(outcome.note, fields);
      return outcome;
    },
    cachedVersion: () => recentNoteVersion(note.id),
    knownBodyWrite: () => knownBodyWriteVersion(note.id),
    initialFields: restored?.fields,
    fetchLatest: () => fetchNote(note.id),
  });
  return { handle, restored };
}

function flushAllOnHide(): void {
  unsavedCopies.writeAll();
  for (const instance of noteHolders.instances()) void instance.flushOnHide();
}

/** Whether any note's save state asks the browser to confirm leaving. */
export function savesNeedLeaveConfirmation(): boolean {
  return noteHolders.instances().some((instance) => ["error", "conflict", "merging"].includes(instance.snapshot().status));
}

if (typeof window !== "undefined") {
  window.addEventListener("pagehide", flushAllOnHide);
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState === "hidden") flushAllOnHide();
  });
  registerNoteSavesSettler(() => Promise.allSettled(noteHolders.instances().map((instance) => instance.flush())));
}
