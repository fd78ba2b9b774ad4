import { codePointCount } from '../../lib/core/text/unicode-length';

const EDGE_SPACE = /^\s+|\s+$/gu;
const LEADING_MARKS = /^[#@]+/u;
const MAX_TAG_LENGTH = 50;

/** A typed tag as stored: no surrounding white space, no leading # or @, lower case. */
export function normaliseTag(typed: string): string {
  return typed.replace(EDGE_SPACE, '').replace(LEADING_MARKS, '').toLowerCase();
}

/** Why a normalised tag cannot be used, or null when it can. */
export function tagProblem(name: string, onNote: readonly string[] = []): string | null {
  if (name === '') return 'Type a tag name.';
  if (/\s/u.test(name)) return 'Tags cannot contain spaces.';
  if (codePointCount(name) > MAX_TAG_LENGTH) return `Tags are at most ${MAX_TAG_LENGTH} characters.`;
  if (onNote.includes(name)) return `Already tagged “${name}”.`;
  return null;
}
