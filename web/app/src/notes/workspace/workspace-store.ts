/**
 * The one workspace layout of the page: made when the workspace first mounts
 * (from storage when the account setting `notes.restoreTabs` is on), kept
 * while the page lives, written 300 ms after each change and when the page is
 * hidden. Open-link requests from the tree, editors and lists land here.
 */
import { createSignal } from "solid-js";
import { readStored, writeStored } from "../../lib/core/storage/local-storage";
import { trashNote } from "../tree/tree-requests";
import {
  type ClosedTab, closeNotes, emptyLayout, focusedGroup, groupById, type Layout, openNote, recordClosed, split,
} from "./layout-model";
import { restoreLayout, storedLayout, storedOpenTabs } from "./layout-storage";

const WRITE_DELAY_MS = 300;

const [layout, setLayoutSignal] = createSignal<Layout>(emptyLayout());
const [closedTabs, setClosedTabs] = createSignal<ClosedTab[]>([]);
let started = false;
let restoring = true;
let writeTimer: ReturnType<typeof setTimeout> | undefined;

export { layout, closedTabs };

function write() {
  clearTimeout(writeTimer);
  writeTimer = undefined;
  if (!restoring) return;
  writeStored("notes-layout", storedLayout(layout()));
  writeStored("notes-open-tabs", storedOpenTabs(layout()));
}

/** Starts the workspace once per page life. */
export function startWorkspace(restoreTabs: boolean): void {
  if (started) return;
  started = true;
  restoring = restoreTabs;
  if (restoreTabs) setLayoutSignal(restoreLayout(readStored("notes-layout"), readStored("notes-open-tabs")));
  window.addEventListener("pagehide", write);
}

/** Writes a pending change now (leaving the workspace). */
export const flushWorkspace = () => writeTimer !== undefined && write();

export function setLayout(next: Layout, closed: readonly ClosedTab[] = []): void {
  if (closed.length > 0) setClosedTabs((stack) => recordClosed(stack, closed));
  if (next === layout()) return;
  setLayoutSignal(next);
  clearTimeout(writeTimer);
  writeTimer = setTimeout(write, WRITE_DELAY_MS);
}

export const setClosed = (stack: ClosedTab[]) => setClosedTabs(stack);

export interface OpenRequest {
  noteId: string;
  heading?: string | null;
  newTab?: boolean;
  split?: "right" | "down";
  groupId?: string;
}

/** Opens a note: in a new split when asked (a tab when refused), else as a tab or in place. */
export function openInWorkspace(request: OpenRequest): void {
  const current = layout();
  const groupId = request.groupId && groupById(current, request.groupId) ? request.groupId : focusedGroup(current).id;
  const noteId = request.noteId.toLowerCase();
  const heading = request.heading ?? undefined;
  if (request.split) {
    const splitUp = split(current, groupId, request.split === "right" ? "right" : "bottom", noteId);
    if (splitUp !== current) return setLayout(splitUp);
  }
  setLayout(openNote(current, groupId, noteId, { newTab: request.newTab || request.split !== undefined, ...(heading ? { heading } : {}) }));
}

trashNote.observe((args, outcome) => {
  void outcome.then(() => setLayout(closeNotes(layout(), new Set([String(args[0]).toLowerCase()]))), () => undefined);
});
