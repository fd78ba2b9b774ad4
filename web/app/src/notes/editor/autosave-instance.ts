/**
 * The save state of one note, shared by every editor that shows it. Edits
 * collect in `pending`; 600 ms after the last one they are sent as a patch
 * naming the version they were based on. Failures go back under newer edits
 * and are retried with back-off; a refused version is absorbed when it only
 * concerns metadata, otherwise it blocks sending until it is reconciled. A
 * field refused as invalid (too long) is kept, shown with its reason, and
 * held back until it is edited again, while the other fields still save.
 */
import type { Note } from "../note-caches/recent-notes";
import { retryDelay } from "./retry-back-off";
import type { FieldProblems } from "./note-limits";
import { FIELD_NAMES, type FieldName, isEmpty, type NoteFields, type SendPatch, savedFieldsOf } from "./saved-fields";
import { chooseVersion } from "./version-choice";

export const EDIT_QUIET_MS = 600;
export const RETRIES_AFTER_CLOSE = 5;

export type SaveStatus = "saved" | "dirty" | "saving" | "error" | "conflict" | "merging";

export interface AutosaveSnapshot {
  status: SaveStatus;
  error: string | undefined;
  /** Whether a new attempt is scheduled after the error. */
  retrying: boolean;
  /** Fields held back as invalid, each with the reason. */
  problems: FieldProblems;
  baseVersion: number;
  unsaved: NoteFields;
  lastSaved: NoteFields;
  conflictVersion: number | undefined;
}

export interface AutosaveOptions {
  baseVersion: number;
  lastSaved: NoteFields;
  send: SendPatch;
  cachedVersion: () => number | undefined;
  knownBodyWrite: () => number | undefined;
}

type Listener<T> = (value: T) => void;

export class AutosaveInstance {
  private base: number;
  private saved: NoteFields;
  private pending: NoteFields = {};
  /**
   * The pending body while it is typed, over any body in `pending`: read from
   * the editor only when it is sent or stored.
   */
  private liveBody: (() => string) | undefined;
  private inFlight: NoteFields = {};
  /** Fields refused as invalid: kept and shown, sent again only once edited. */
  private refused: NoteFields = {};
  private problems: FieldProblems = {};
  private retryScheduled = false;
  private sending = false;
  private conflict: number | undefined;
  private held: Note | undefined;
  private merging = false;
  private error: string | undefined;
  private retries = 0;
  private closed = false;
  private composing = false;
  private keepAlive = false;
  private forced = false;
  private timer: ReturnType<typeof setTimeout> | undefined;
  private loop: Promise<void> | undefined;
  private readonly snapshotListeners = new Set<Listener<AutosaveSnapshot>>();
  private readonly saveListeners = new Set<Listener<Note>>();
  private readonly titleConflictListeners = new Set<Listener<string>>();
  private readonly conflictListeners = new Set<Listener<number>>();

  /** Whether something resolves refused versions; with one, a conflict starts as `merging`. */
  reconciles = false;

  constructor(private readonly options: AutosaveOptions) {
    this.base = options.baseVersion;
    this.saved = { ...options.lastSaved };
  }

  snapshot(): AutosaveSnapshot {
    return {
      status: this.status(),
      error: this.error ?? Object.values(this.problems)[0],
      retrying: this.retryScheduled,
      problems: { ...this.problems },
      baseVersion: this.base,
      unsaved: this.unsaved(),
      lastSaved: { ...this.saved },
      conflictVersion: this.conflict,
    };
  }

  /** In flight overlaid by pending; a body being typed is a getter that reads the editor's text. */
  private unsaved(): NoteFields {
    const unsaved: NoteFields = { ...this.refused, ...this.inFlight, ...this.pending };
    if (this.liveBody) Object.defineProperty(unsaved, "body", { get: this.liveBody, enumerable: true, configurable: true });
    return unsaved;
  }

  private hasPending(): boolean {
    return this.liveBody !== undefined || !isEmpty(this.pending);
  }

  private status(): SaveStatus {
    if (this.conflict !== undefined) return this.merging ? "merging" : "conflict";
    if (this.sending) return "saving";
    if (this.error !== undefined || !isEmpty(this.refused)) return "error";
    return this.hasPending() ? "dirty" : "saved";
  }

  /** The note kept while a conflict is shown, when one was fetched. */
  heldNote(): Note | undefined {
    return this.held;
  }

  isSending(): boolean {
    return this.sending;
  }

  isComposing(): boolean {
    return this.composing;
  }

  isClosed(): boolean {
    return this.closed;
  }

  subscribe(listener: Listener<AutosaveSnapshot>): () => void {
    this.snapshotListeners.add(listener);
    return () => this.snapshotListeners.delete(listener);
  }

  onSaved(listener: Listener<Note>): () => void {
    this.saveListeners.add(listener);
    return () => this.saveListeners.delete(listener);
  }

  onTitleConflict(listener: Listener<string>): () => void {
    this.titleConflictListeners.add(listener);
    return () => this.titleConflictListeners.delete(listener);
  }

  /** Told the refused version whenever a conflict is set by a save. */
  onConflict(listener: Listener<number>): () => void {
    this.conflictListeners.add(listener);
    return () => this.conflictListeners.delete(listener);
  }

  /** Tells the save listeners of a note, as after a save (used for merged notes from elsewhere). */
  publish(note: Note): void {
    for (const listener of [...this.saveListeners]) listener(note);
  }

  private changed(): void {
    const snapshot = this.snapshot();
    for (const listener of [...this.snapshotListeners]) listener(snapshot);
  }

  private stopTimer(): void {
    if (this.timer !== undefined) clearTimeout(this.timer);
    this.timer = undefined;
  }

  private schedule(delay: number): void {
    this.stopTimer();
    this.retryScheduled = false;
    this.timer = setTimeout(() => {
      this.timer = undefined;
      void this.start();
    }, delay);
  }

  edit(fields: NoteFields): void {
    for (const name of FIELD_NAMES) {
      if (fields[name] === undefined) continue;
      (this.pending as Record<string, unknown>)[name] = fields[name];
      this.clearRefusal(name);
    }
    if (fields.body !== undefined) this.liveBody = undefined;
    this.edited();
  }

  /**
   * An edit of the body whose text `read` gives when asked: typing in a long
   * note then costs no copy of the whole text per keystroke. The text is read
   * when the patch is sent or the local copy written, so both carry the
   * latest text.
   */
  editBody(read: () => string): void {
    this.liveBody = read;
    this.clearRefusal("body");
    this.edited();
  }

  /** Drops a field held back as invalid (the user emptied it): it shows its saved value again. */
  discardRefused(name: FieldName): void {
    if (this.refused[name] === undefined) return;
    this.clearRefusal(name);
    this.changed();
  }

  private clearRefusal(name: FieldName): void {
    delete this.refused[name];
    delete this.problems[name];
  }

  private edited(): void {
    this.keepAlive = false;
    if (this.conflict === undefined && !this.closed && !this.composing) this.schedule(EDIT_QUIET_MS);
    this.changed();
  }

  setComposing(composing: boolean): void {
    if (this.composing === composing) return;
    this.composing = composing;
    if (composing) this.stopTimer();
    else if (this.hasPending() && this.conflict === undefined) this.schedule(this.closed ? 0 : EDIT_QUIET_MS);
    this.changed();
  }

  /** Sends now; resolves to whether everything is saved afterwards. */
  flush(): Promise<boolean> {
    this.forced = true;
    return this.start().then(() => this.status() === "saved");
  }

  /** The page is being hidden or left: send now, as a keep-alive request. */
  flushOnHide(): Promise<boolean> {
    if (this.conflict !== undefined) return Promise.resolve(false);
    this.keepAlive = true;
    return this.flush();
  }

  /** During a conflict: the local text replaces the other writer's. */
  overwrite(): Promise<boolean> {
    if (this.conflict === undefined) return Promise.resolve(false);
    this.base = this.conflict;
    if (this.held) this.saved = savedFieldsOf(this.held);
    this.clearConflict();
    this.changed();
    return this.flush();
  }

  /** Starts over from a note the user chose to load: nothing pending, no conflict, no error. */
  reset(version: number, fields: NoteFields): void {
    this.stopTimer();
    this.base = version;
    this.saved = { ...fields };
    this.pending = {};
    this.liveBody = undefined;
    this.refused = {};
    this.problems = {};
    this.clearConflict();
    this.error = undefined;
    this.retries = 0;
    this.changed();
  }

  /** Takes in a newer note whose body was merged with the local text. */
  rebase(note: Note, mergedBody: string): void {
    this.base = note.version;
    this.saved = savedFieldsOf(note);
    this.clearConflict();
    if (this.refused.body !== undefined) {
      // The merged text is checked again when it is sent.
      this.clearRefusal("body");
      this.pending.body ??= mergedBody;
    }
    if (this.pending.body !== undefined || this.liveBody) {
      // The editors already show the merged text.
      this.liveBody = undefined;
      if (mergedBody === note.body) delete this.pending.body;
      else this.pending.body = mergedBody;
    }
    if (!this.hasPending()) {
      this.error = undefined;
      this.retries = 0;
      this.stopTimer();
    } else this.schedule(this.closed ? 0 : EDIT_QUIET_MS);
    this.changed();
  }

  /** Blocks sending until the user chooses; `note` is the newer note, when known. */
  holdConflict(version: number, note?: Note): void {
    this.stopTimer();
    this.conflict = version;
    this.held = note;
    this.merging = false;
    this.changed();
  }

  /** No editor holds the note any longer: finish the work; resolves to whether all was saved. */
  close(): Promise<boolean> {
    this.closed = true;
    this.composing = false;
    return this.flush();
  }

  reopen(): void {
    this.closed = false;
    this.retries = 0;
    if (this.hasPending() && this.conflict === undefined) this.schedule(EDIT_QUIET_MS);
  }

  private clearConflict(): void {
    this.conflict = undefined;
    this.held = undefined;
    this.merging = false;
  }

  /** Runs the save loop, or joins the one running. */
  private start(): Promise<void> {
    if (!this.loop) {
      this.stopTimer();
      this.retryScheduled = false;
      this.loop = this.run().finally(() => {
        this.loop = undefined;
        this.forced = false;
      });
    }
    return this.loop;
  }

  private async run(): Promise<void> {
    while (this.hasPending() && this.conflict === undefined && (this.forced || !this.composing)) {
      const fields = this.liveBody ? { ...this.pending, body: this.liveBody() } : this.pending;
      this.pending = {};
      this.liveBody = undefined;
      this.inFlight = fields;
      this.sending = true;
      this.changed();
      const sentVersion = chooseVersion({
        hasBody: fields.body !== undefined,
        base: this.base,
        cached: this.options.cachedVersion(),
        knownBodyWrite: this.options.knownBodyWrite(),
      });
      const outcome = await this.options.send(fields, sentVersion, this.keepAlive).catch((error: unknown) => ({
        kind: "retry" as const,
        message: error instanceof Error ? error.message : String(error),
      }));
      this.inFlight = {};
      this.sending = false;
      const putBack = (sent: NoteFields) => {
        this.pending = { ...sent, ...this.pending };
      };
      switch (outcome.kind) {
        case "saved": {
          const { note } = outcome;
          this.base = note.version;
          this.saved = { title: note.title, tags: [...note.tags], aliases: [...note.aliases], body: fields.body ?? this.saved.body };
          this.retries = 0;
          this.error = undefined;
          this.changed();
          for (const listener of [...this.saveListeners]) listener(note);
          continue;
        }
        case "version_conflict": {
          putBack(fields);
          const knownWrite = this.options.knownBodyWrite();
          const metadataOnly = fields.body === undefined || knownWrite === undefined || knownWrite <= this.base;
          const cached = this.options.cachedVersion();
          if (metadataOnly && cached !== undefined && cached >= outcome.currentVersion && outcome.currentVersion > sentVersion) {
            this.base = outcome.currentVersion;
            this.changed();
            continue;
          }
          this.conflict = outcome.currentVersion;
          this.merging = this.reconciles;
          this.changed();
          for (const listener of [...this.conflictListeners]) listener(outcome.currentVersion);
          return;
        }
        case "title_conflict": {
          const { title: _dropped, ...rest } = fields;
          putBack(rest);
          this.changed();
          for (const listener of [...this.titleConflictListeners]) listener(outcome.message);
          continue;
        }
        case "retry":
          putBack(fields);
          this.retries++;
          this.error = outcome.message;
          if (!(this.closed && this.retries > RETRIES_AFTER_CLOSE)) {
            this.schedule(retryDelay(this.retries));
            this.retryScheduled = true;
          }
          this.changed();
          return;
        case "refused": {
          const rest: NoteFields = { ...fields };
          const named = FIELD_NAMES.filter((name) => outcome.problems[name] !== undefined && fields[name] !== undefined);
          for (const name of named) {
            (this.refused as Record<string, unknown>)[name] = fields[name];
            this.problems[name] = outcome.problems[name];
            delete rest[name];
          }
          putBack(rest);
          if (named.length === 0) {
            // The reasons name nothing that was sent: wait for the next edit, as for any refusal.
            this.error = Object.values(outcome.problems)[0];
            this.changed();
            return;
          }
          this.changed();
          continue;
        }
        case "fatal":
          putBack(fields);
          this.error = outcome.message;
          this.changed();
          return;
      }
    }
  }
}
