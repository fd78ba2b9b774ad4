/**
 * "Copy link to block": finds or adds the block id of the block at the
 * cursor. A paragraph's last plain line (or a heading, list item or quote
 * line) gets an inline `^id`; a code block or a table gets an own-line marker
 * after it. An existing marker is reused, so copying twice adds nothing.
 */
import { fencedLines } from "./mentions";

export const NO_BLOCK_NOTICE = "Put the cursor in a paragraph, list item, heading, quote or table first.";

export type BlockLink =
  | { id: string; change: { from: number; to: number; insert: string } | null }
  | { notice: string };

interface Line { from: number; to: number; text: string; fenced: boolean }

const OWN_MARKER = /^\s*\^([A-Za-z0-9-]{1,40})\s*$/;
const INLINE_MARKER = /\s\^([A-Za-z0-9-]{1,40})\s*$/;
const STRUCTURED = /^\s{0,3}(?:#{1,6}\s|>|[-*+]\s|\d+[.)]\s)/;
const DELIMITER_ROW = /^\s*\|?\s*:?-+:?\s*(?:\|\s*:?-+:?\s*)*\|?\s*$/;

function linesOf(text: string): Line[] {
  const fenced = fencedLines(text);
  const lines: Line[] = [];
  let from = 0;
  text.split("\n").forEach((lineText, i) => {
    lines.push({ from, to: from + lineText.length, text: lineText, fenced: fenced[i] === true });
    from += lineText.length + 1;
  });
  return lines;
}

const blank = (line: Line) => !line.fenced && line.text.trim() === "";
const summaryEmpty = (text: string) => text.replace(/^\s*(?:>\s*)*(?:#{1,6}\s*)?(?:[-*+]\s+|\d+[.)]\s+)?(?:\[[ xX]\]\s*)?/, "").trim() === "";

export function newBlockId(used: ReadonlySet<string>, random: () => number = Math.random): string {
  const alphabet = "abcdefghijklmnopqrstuvwxyz0123456789";
  for (let draw = 0; draw < 1000; draw++) {
    let id = "";
    for (let i = 0; i < 6; i++) id += alphabet[Math.floor(random() * alphabet.length)];
    if (!used.has(id)) return id;
  }
  throw new Error("could not generate a free block id");
}

export function blockLink(text: string, cursor: number, random?: () => number): BlockLink {
  const lines = linesOf(text);
  const at = lines.findIndex((line) => cursor >= line.from && cursor <= line.to);
  const line = lines[at];
  if (!line || blank(line)) return { notice: NO_BLOCK_NOTICE };
  const used = new Set([...text.matchAll(/\^([A-Za-z0-9-]{1,40})/g)].map((match) => match[1]!));
  const own = OWN_MARKER.exec(line.text);
  if (own && !line.fenced) return { id: own[1]!, change: null };

  let first = at;
  let last = at;
  if (line.fenced) {
    while (first > 0 && lines[first - 1]!.fenced) first--;
    while (last + 1 < lines.length && lines[last + 1]!.fenced) last++;
  } else {
    while (first > 0 && !blank(lines[first - 1]!) && !lines[first - 1]!.fenced) first--;
    while (last + 1 < lines.length && !blank(lines[last + 1]!) && !lines[last + 1]!.fenced) last++;
  }
  const paragraph = lines.slice(first, last + 1);
  const isTable = !line.fenced && paragraph[0]!.text.includes("|") && paragraph.some((l) => DELIMITER_ROW.test(l.text) && l.text.includes("-"));
  // The own-line marker after the block's blank line, if there is one.
  const markerAfter = () => {
    const gap = lines[last + 1];
    const marker = lines[last + 2];
    if (!gap || !blank(gap) || !marker) return null;
    const found = OWN_MARKER.exec(marker.text);
    return found && (last + 3 >= lines.length || blank(lines[last + 3]!)) ? found[1]! : null;
  };
  if (line.fenced || isTable) {
    const existing = markerAfter();
    if (existing) return { id: existing, change: null };
    const id = newBlockId(used, random);
    const end = lines[last]!.to;
    return { id, change: { from: end, to: end, insert: `\n\n^${id}` } };
  }
  let target = at;
  if (!STRUCTURED.test(line.text)) {
    while (target + 1 <= last && !STRUCTURED.test(lines[target + 1]!.text)) target++;
  }
  const targetLine = lines[target]!;
  const inline = INLINE_MARKER.exec(targetLine.text);
  if (inline) return { id: inline[1]!, change: null };
  if (!STRUCTURED.test(targetLine.text) && target === last) {
    const existing = markerAfter();
    if (existing) return { id: existing, change: null };
  }
  if (summaryEmpty(targetLine.text)) return { notice: NO_BLOCK_NOTICE };
  const id = newBlockId(used, random);
  const trimmedEnd = targetLine.from + targetLine.text.replace(/\s+$/, "").length;
  return { id, change: { from: trimmedEnd, to: targetLine.to, insert: ` ^${id}` } };
}
