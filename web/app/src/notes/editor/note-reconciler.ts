/**
 * Takes in newer versions of a note that the page learns of (another editor's
 * save, a refreshed read, the fetch after a refused version): merges their
 * body into the local text line by line and their title, tags and aliases
 * where the user has not changed them, or holds the conflict for the user.
 */
import type { Note } from "../note-caches/recent-notes";
import type { AutosaveInstance } from "./autosave-instance";
import { mergeLines } from "./line-merge";
import { FIELD_NAMES, type NoteFields, sameValue } from "./saved-fields";
import { normaliseLineEndings, type TextChange } from "./text-change";

/** What the reconciler needs from the editors showing the note. */
export interface ReconcilerEditors {
  /** The text of an attached editor, or undefined when none is attached. */
  currentText(): string | undefined;
  /** Applies changes to every attached editor without adding them to the undo history. */
  apply(changes: readonly TextChange[]): void;
}

/** Waits of the latest-version fetch after a refused version: at once, after 1 s, after a further 3 s. */
export const LATEST_FETCH_DELAYS_MS = [0, 1000, 3000];

export class NoteReconciler {
  private received: Note | undefined;
  private queued = false;
  private fetching = false;

  constructor(
    private readonly instance: AutosaveInstance,
    private readonly editors: ReconcilerEditors,
    private readonly fetchLatest: () => Promise<Note>,
  ) {
    instance.reconciles = true;
    instance.subscribe(() => {
      if (this.received) this.queue();
    });
    instance.onConflict((version) => void this.fetchAfterConflict(version));
  }

  /** Offers a note; only the newest offered waits. */
  receive(note: Note): void {
    if (!this.received || note.version >= this.received.version) this.received = note;
    this.queue();
  }

  private queue(): void {
    if (this.queued) return;
    this.queued = true;
    queueMicrotask(() => {
      this.queued = false;
      this.work();
    });
  }

  private async fetchAfterConflict(version: number): Promise<void> {
    if (this.fetching) return;
    this.fetching = true;
    try {
      for (const delay of LATEST_FETCH_DELAYS_MS) {
        if (delay > 0) await new Promise((done) => setTimeout(done, delay));
        if (this.instance.snapshot().conflictVersion === undefined) return;
        try {
          const note = await this.fetchLatest();
          if (note.version >= version) {
            this.receive(note);
            return;
          }
        } catch {
          // The next attempt may reach the server.
        }
      }
      const snapshot = this.instance.snapshot();
      if (snapshot.status === "merging") this.instance.holdConflict(snapshot.conflictVersion!);
    } finally {
      this.fetching = false;
    }
  }

  private work(): void {
    const note = this.received;
    if (!note || this.instance.isSending() || this.instance.isComposing()) return;
    this.received = undefined;
    const snapshot = this.instance.snapshot();
    const { lastSaved, unsaved } = snapshot;
    const echo = note.version === snapshot.baseVersion && note.body === lastSaved.body;
    const floor = snapshot.conflictVersion ?? snapshot.baseVersion;
    if (echo || note.version < floor) return;

    const current = this.editors.currentText() ?? unsaved.body ?? lastSaved.body ?? note.body;
    const base = lastSaved.body ?? (unsaved.body === undefined ? current : undefined);
    let merged: string;
    let changes: readonly TextChange[] = [];
    if (base === undefined) {
      if (normaliseLineEndings(note.body) !== normaliseLineEndings(current)) return this.instance.holdConflict(note.version, note);
      merged = note.body;
    } else {
      const result = mergeLines(base, note.body, current);
      if (result.kind === "collision") return this.instance.holdConflict(note.version, note);
      merged = result.kind === "merged" ? result.text : normaliseLineEndings(current);
      if (result.kind === "merged") changes = result.changes;
      if (result.kind === "unchanged" && normaliseLineEndings(note.body) === normaliseLineEndings(current)) merged = note.body;
    }

    const fieldCollides = FIELD_NAMES.filter((name) => name !== "body").some((name) => {
      const mine = unsaved[name as keyof NoteFields];
      const theirs = note[name];
      return mine !== undefined && !sameValue(mine, theirs) && !sameValue(lastSaved[name as keyof NoteFields], theirs);
    });
    this.instance.publish(note);
    if (changes.length > 0) this.editors.apply(changes);
    this.instance.rebase(note, merged);
    if (fieldCollides) this.instance.holdConflict(note.version, note);
  }
}
