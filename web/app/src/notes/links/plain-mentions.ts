/**
 * Plain mentions: a note's title or alias written as words in another note,
 * case-insensitive, on word boundaries, not after a backslash and touching no
 * code, mention, Markdown link or image, or web address. "Link" turns the
 * earliest one into a mention.
 */
import { codeMask, findMentions, isWordCharacter, writeMention } from "./mentions";

export function plainMentionTerms(title: string, aliases: readonly string[]): string[] {
  return [title, ...aliases].filter((term) => term.trim() !== "" && !/[[\]\r\n]/.test(term));
}

function maskedRanges(text: string): Uint8Array {
  const masked = codeMask(text);
  for (const mention of findMentions(text, masked.slice())) masked.fill(1, mention.from, mention.to);
  for (const link of text.matchAll(/!?\[[^\]\n]*\]\([^)\n]*\)/g)) masked.fill(1, link.index, link.index + link[0].length);
  for (const address of text.matchAll(/https?:\/\/\S*/gi)) masked.fill(1, address.index, address.index + address[0].length);
  return masked;
}

const charAt = (text: string, at: number) => (at < 0 || at >= text.length ? "" : text.slice(at, at + 1));

/** The earliest plain mention of any term, as offsets. */
export function findPlainMention(text: string, terms: readonly string[]): { from: number; to: number } | null {
  const lower = text.toLowerCase();
  const masked = maskedRanges(text);
  let earliest: { from: number; to: number } | null = null;
  for (const term of terms) {
    const needle = term.toLowerCase();
    for (let at = lower.indexOf(needle); at >= 0; at = lower.indexOf(needle, at + 1)) {
      if (earliest && at >= earliest.from) break;
      const end = at + needle.length;
      if (isWordCharacter(charAt(text, at - 1)) || charAt(text, at - 1) === "\\" || isWordCharacter(charAt(text, end))) continue;
      if (masked.subarray(at, end).some((flag) => flag === 1)) continue;
      earliest = { from: at, to: end };
      break;
    }
  }
  return earliest;
}

/** The body with the earliest plain mention of the target linked, or null when there is none. */
export function linkFirstPlainMention(body: string, target: { id: string; title: string; aliases: readonly string[] }): string | null {
  const found = findPlainMention(body, plainMentionTerms(target.title, target.aliases));
  if (!found) return null;
  const matched = body.slice(found.from, found.to);
  const mention = matched === target.title ? writeMention(target.id) : writeMention(target.id, { alias: matched });
  return body.slice(0, found.from) + mention + body.slice(found.to);
}
