/**
 * How large a note's title and body may be, as the server checks them, so
 * that the editor can hold an over-long field back and say why before any
 * request is refused.
 */
import { codePointCount, utf8ByteLength } from "../../lib/core/text/unicode-length";
import type { FieldName, NoteFields } from "./saved-fields";

export const TITLE_MAX_CHARACTERS = 200;
export const BODY_MAX_BYTES = 1_000_000;

export const TITLE_TOO_LONG = `A title is at most ${TITLE_MAX_CHARACTERS} characters.`;
export const BODY_TOO_LONG = `A note is at most ${BODY_MAX_BYTES / 1000} kB of text.`;

export type FieldProblems = Partial<Record<FieldName, string>>;

export const titleProblem = (title: string): string | undefined =>
  // Most titles are far shorter than the limit in UTF-16 units already.
  title.length > TITLE_MAX_CHARACTERS && codePointCount(title) > TITLE_MAX_CHARACTERS ? TITLE_TOO_LONG : undefined;

export const bodyProblem = (body: string): string | undefined =>
  body.length * 3 > BODY_MAX_BYTES && utf8ByteLength(body) > BODY_MAX_BYTES ? BODY_TOO_LONG : undefined;

/** The fields of a patch that are over their limits, each with the reason. */
export function limitProblems(fields: NoteFields): FieldProblems {
  const problems: FieldProblems = {};
  const title = fields.title !== undefined ? titleProblem(fields.title) : undefined;
  if (title) problems.title = title;
  const body = fields.body !== undefined ? bodyProblem(fields.body) : undefined;
  if (body) problems.body = body;
  return problems;
}
