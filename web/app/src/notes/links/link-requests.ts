/** Reads of the link views and the "Link" action that turns a plain mention into a link. */
import { api } from "../../lib/core/api/client";
import { cachedRead } from "../../lib/core/data/cached-read";
import { refresh } from "../../lib/core/data/refresh";
import type { components } from "../../lib/core/api/generated/schema";
import { fetchNote } from "../editor/note-read";
import { recordBodyWrite } from "../note-caches/known-body-writes";
import { rememberNote, type Note } from "../note-caches/recent-notes";
import { linkFirstPlainMention } from "./plain-mentions";

export type Backlinks = components["schemas"]["NoteBacklinks"];
export type OutgoingLink = components["schemas"]["NoteLink"];

export const noteBacklinks = cachedRead("notes:backlinks", (noteId: string) =>
  api.getNoteBacklinks({ path: { noteId } }) as Promise<Backlinks>);

export const noteLinks = cachedRead("notes:links", (noteId: string) =>
  api.getNoteLinks({ path: { noteId } }) as Promise<OutgoingLink[]>);

const LINK_KEYS = ["notes:backlinks", "notes:links", "notes:graph", "search:notes"] as const;

/** Links the earliest plain mention of `target` in the source note; false when none is left. */
export async function linkPlainMention(sourceId: string, target: { id: string; title: string; aliases: readonly string[] }): Promise<boolean> {
  const source = await fetchNote(sourceId);
  const body = linkFirstPlainMention(source.body, target);
  if (body === null) {
    void refresh([...LINK_KEYS]);
    return false;
  }
  const saved = (await api.updateNote({ path: { noteId: sourceId }, body: { version: source.version, body } })) as Note;
  recordBodyWrite(sourceId, saved.version);
  rememberNote(saved);
  void refresh([...LINK_KEYS, "notes:note"]);
  return true;
}
