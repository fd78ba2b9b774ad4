/**
 * The local copy of a note's unsaved edits, so they survive a reload or a
 * crash: written 400 ms after the first unsaved change (later changes ride
 * along), at once when the page hides, and removed when all is saved.
 * Each copy names the page that wrote it: a copy whose page is still open
 * (another tab editing the note) is that page's work in progress, not edits
 * to restore, and only its own page removes it.
 */
import type { Note } from "../note-caches/recent-notes";
import type { AutosaveSnapshot } from "./autosave-instance";
import { FIELD_NAMES, type NoteFields, sameValue, savedFieldsOf, setFieldNames } from "./saved-fields";

export const UNSAVED_PREFIX = "morvantile:notes:unsaved:";
export const COPY_WRITE_DELAY_MS = 400;

interface StoredCopy {
  /** The page that wrote the copy; written first, so that the owner can be read without parsing. */
  page?: string;
  version: number;
  fields: NoteFields;
  base?: NoteFields;
}

/** Storage that reports a refused write by throwing. */
export interface CopyStorage {
  getItem(key: string): string | null;
  setItem(key: string, value: string): void;
  removeItem(key: string): void;
}

/** Where an opened note starts when its local copy still holds edits. */
export interface RestoredEdits {
  version: number;
  lastSaved: NoteFields;
  fields: NoteFields;
}

const keyOf = (noteId: string) => UNSAVED_PREFIX + noteId.toLowerCase();

/** Only string `title` and `body` and string-array `tags` and `aliases`. */
function readFields(value: unknown): NoteFields {
  if (typeof value !== "object" || value === null) return {};
  const record = value as Record<string, unknown>;
  const fields: NoteFields = {};
  if (typeof record.title === "string") fields.title = record.title;
  if (typeof record.body === "string") fields.body = record.body;
  for (const name of ["tags", "aliases"] as const) {
    const list = record[name];
    if (Array.isArray(list) && list.every((item) => typeof item === "string")) fields[name] = [...list];
  }
  return fields;
}

export class UnsavedCopies {
  private readonly remembered = new Map<string, StoredCopy>();
  private timer: ReturnType<typeof setTimeout> | undefined;

  constructor(
    private readonly storage: () => CopyStorage | null,
    private readonly pageId: string,
  ) {}

  onSnapshot(noteId: string, snapshot: AutosaveSnapshot): void {
    // The unsaved body is read when the copy is written, not at every snapshot.
    const unsavedNames = setFieldNames(snapshot.unsaved);
    if (unsavedNames.length === 0) {
      if (snapshot.status === "saved") {
        this.remembered.delete(noteId);
        this.remove(noteId);
      }
      return;
    }
    const base: NoteFields = {};
    for (const name of unsavedNames) if (snapshot.lastSaved[name] !== undefined) (base as Record<string, unknown>)[name] = snapshot.lastSaved[name];
    this.remembered.set(noteId, { page: this.pageId, version: snapshot.baseVersion, fields: snapshot.unsaved, base });
    this.timer ??= setTimeout(() => this.writeAll(), COPY_WRITE_DELAY_MS);
  }

  /** Writes every remembered copy now (page hide). */
  writeAll(): void {
    if (this.timer !== undefined) clearTimeout(this.timer);
    this.timer = undefined;
    const storage = this.storage();
    for (const [noteId, copy] of this.remembered) {
      try {
        storage?.setItem(keyOf(noteId), JSON.stringify(copy));
      } catch {
        try {
          storage?.setItem(keyOf(noteId), JSON.stringify({ page: copy.page, version: copy.version, fields: copy.fields }));
        } catch {
          // Storage refuses even the edits alone; the running page still holds them.
        }
      }
    }
    this.remembered.clear();
  }

  private storageRemove(noteId: string): void {
    try {
      this.storage()?.removeItem(keyOf(noteId));
    } catch {
      // Nothing can be removed from storage that cannot be used.
    }
  }

  /** Removes the note's copy unless another page wrote it. */
  private remove(noteId: string): void {
    try {
      const storage = this.storage();
      const text = storage?.getItem(keyOf(noteId));
      if (text?.startsWith('{"page":') && !text.startsWith(`{"page":${JSON.stringify(this.pageId)}`)) return;
      storage?.removeItem(keyOf(noteId));
    } catch {
      // Nothing can be removed from storage that cannot be used.
    }
  }

  /**
   * The edits kept for a note that differ from the server's note; removes a
   * copy that holds none. A copy written by another page that `openPages`
   * holds is left alone: that page is still editing the note.
   */
  restore(note: Note, openPages: ReadonlySet<string> | null = null): RestoredEdits | null {
    let stored: unknown;
    try {
      const text = this.storage()?.getItem(keyOf(note.id));
      if (!text) return null;
      stored = JSON.parse(text);
    } catch {
      return null;
    }
    const entry = stored as Partial<Record<keyof StoredCopy, unknown>> | null;
    if (!entry || typeof entry !== "object" || typeof entry.version !== "number" || typeof entry.fields !== "object" || entry.fields === null) return null;
    if (typeof entry.page === "string" && entry.page !== this.pageId && openPages?.has(entry.page)) return null;
    const server = savedFieldsOf(note);
    const fields = readFields(entry.fields);
    for (const name of FIELD_NAMES) if (fields[name] !== undefined && sameValue(fields[name], server[name])) delete fields[name];
    if (FIELD_NAMES.every((name) => fields[name] === undefined)) {
      this.storageRemove(note.id);
      return null;
    }
    const lastSaved = entry.version !== note.version ? { ...server, ...readFields(entry.base) } : server;
    return { version: entry.version, lastSaved, fields };
  }
}
