import type { Note } from "../note-caches/recent-notes";

/** The note fields the editor saves; a set of them is a partial record. */
export interface NoteFields {
  title?: string;
  body?: string;
  tags?: string[];
  aliases?: string[];
}

export const FIELD_NAMES = ["title", "body", "tags", "aliases"] as const;
export type FieldName = (typeof FIELD_NAMES)[number];

/** What a save attempt came to. */
export type SaveOutcome =
  | { kind: "saved"; note: Note }
  | { kind: "version_conflict"; currentVersion: number }
  | { kind: "title_conflict"; message: string }
  | { kind: "retry"; message: string }
  | { kind: "fatal"; message: string };

export type SendPatch = (fields: NoteFields, version: number, keepAlive: boolean) => Promise<SaveOutcome>;

export const savedFieldsOf = (note: Note): NoteFields => ({
  title: note.title,
  body: note.body,
  tags: [...note.tags],
  aliases: [...note.aliases],
});

export function sameValue(a: string | string[] | undefined, b: string | string[] | undefined): boolean {
  if (Array.isArray(a) && Array.isArray(b)) return a.length === b.length && a.every((item, index) => item === b[index]);
  return a === b;
}

export const isEmpty = (fields: NoteFields) => FIELD_NAMES.every((name) => fields[name] === undefined);
