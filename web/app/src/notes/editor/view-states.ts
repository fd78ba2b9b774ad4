/** Selection and scroll of the 20 notes shown most recently, so reopening one puts the reader back. */
import { LeastRecentlyUsed } from "../note-caches/least-recently-used";

export interface EditorViewState {
  anchor: number;
  head: number;
  scrollTop: number;
}

const REMEMBERED = 20;
const states = new LeastRecentlyUsed<EditorViewState>(REMEMBERED);

export const rememberViewState = (noteId: string, state: EditorViewState) => states.set(noteId.toLowerCase(), state);
export const viewStateOf = (noteId: string) => states.get(noteId.toLowerCase());
export const forgetViewState = (noteId: string) => states.delete(noteId.toLowerCase());
