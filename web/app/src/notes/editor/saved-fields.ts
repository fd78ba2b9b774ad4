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
  // Fields refused as invalid, each with the reason: they wait for the user's next edit of them.
  | { kind: "refused"; problems: Partial<Record<FieldName, string>> }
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

/**
 * Whether a field is set, without reading it: an unsaved body may be a getter
 * that reads the whole text from the editor, which is only worth doing when
 * the text is actually sent or stored.
 */
function isSet(fields: NoteFields, name: FieldName): boolean {
  const property = Object.getOwnPropertyDescriptor(fields, name);
  return property !== undefined && (property.get !== undefined || property.value !== undefined);
}

export const setFieldNames = (fields: NoteFields): FieldName[] => FIELD_NAMES.filter((name) => isSet(fields, name));

export const isEmpty = (fields: NoteFields) => !FIELD_NAMES.some((name) => isSet(fields, name));
