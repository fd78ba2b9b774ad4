/**
 * The dialect's own inline marks inside plain text runs: highlights (`==`,
 * with an optional colour emoji), inline math (`$…$`) and mentions. Comments
 * (`%%…%%`) are taken out of the whole text before it is parsed.
 */
import { codeMask, findMentions } from "../links/mentions";

export const HIGHLIGHT_COLOURS: Record<string, string> = {
  "🔴": "red", "🟠": "orange", "🟡": "yellow", "🟢": "green", "🔵": "blue", "🟣": "purple",
};

const escapedAt = (text: string, at: number) => {
  let slashes = 0;
  while (at - 1 - slashes >= 0 && text[at - 1 - slashes] === "\\") slashes++;
  return slashes % 2 === 1;
};

/** The `%%` comments of the text (both marks unescaped and outside code), as offsets; an unclosed `%%` is none. */
export function commentRanges(text: string, code: Uint8Array = codeMask(text)): { from: number; to: number }[] {
  const ranges: { from: number; to: number }[] = [];
  for (let open = text.indexOf("%%"); open >= 0; ) {
    if (code[open] || escapedAt(text, open)) { open = text.indexOf("%%", open + 1); continue; }
    let close = text.indexOf("%%", open + 2);
    while (close >= 0 && (code[close] || escapedAt(text, close))) close = text.indexOf("%%", close + 1);
    if (close < 0) break;
    ranges.push({ from: open, to: close + 2 });
    open = text.indexOf("%%", close + 2);
  }
  return ranges;
}

/** The text without its comments. */
export function withoutComments(text: string): string {
  let out = "";
  let at = 0;
  for (const range of commentRanges(text)) {
    out += text.slice(at, range.from);
    at = range.to;
  }
  return out + text.slice(at);
}

/** The highlights of a text run outside code, as offsets with their colour. */
export function highlightRanges(text: string): { from: number; to: number; colour: string | null }[] {
  const ranges: { from: number; to: number; colour: string | null }[] = [];
  for (let at = text.indexOf("=="); at >= 0; at = text.indexOf("==", at + 1)) {
    const found = highlightAt(text, at);
    if (!found) continue;
    ranges.push({ from: at, to: found.end, colour: found.colour });
    at = found.end - 1;
  }
  return ranges;
}

export type InlinePiece =
  | { kind: "text"; text: string }
  | { kind: "highlight"; colour: string | null; text: string }
  | { kind: "math"; tex: string }
  | { kind: "mention"; target: string; heading: string | null; blockId: string | null; alias: string | null };

/** A highlight opening at `at`: not part of `===`, not escaped, followed by neither space nor `=`. */
function highlightAt(text: string, at: number): { end: number; colour: string | null; inner: string } | null {
  if (text[at - 1] === "=" || escapedAt(text, at)) return null;
  const next = text[at + 2];
  if (next === undefined || next === "=" || /\s/.test(next)) return null;
  for (let close = text.indexOf("==", at + 2); close >= 0; close = text.indexOf("==", close + 1)) {
    if (/\n[ \t]*\n/.test(text.slice(at, close))) return null;
    if (escapedAt(text, close) || /\s/.test(text[close - 1] ?? " ")) continue;
    let inner = text.slice(at + 2, close);
    const emoji = Object.keys(HIGHLIGHT_COLOURS).find((mark) => inner.startsWith(mark));
    if (emoji) inner = inner.slice(emoji.length);
    return { end: close + 2, colour: emoji ? HIGHLIGHT_COLOURS[emoji]! : null, inner };
  }
  return null;
}

/** Splits a plain text run into text, highlights, inline math and mentions. */
export function inlinePieces(text: string): InlinePiece[] {
  const pieces: InlinePiece[] = [];
  const mentions = findMentions(text, new Uint8Array(text.length));
  let plain = "";
  const flush = () => {
    if (plain) pieces.push({ kind: "text", text: plain });
    plain = "";
  };
  for (let at = 0; at < text.length; ) {
    const mention = mentions.find((m) => m.from === at);
    if (mention) {
      flush();
      pieces.push({ kind: "mention", target: mention.target, heading: mention.heading, blockId: mention.blockId, alias: mention.alias });
      at = mention.to;
      continue;
    }
    if (text.startsWith("==", at)) {
      const found = highlightAt(text, at);
      if (found) {
        flush();
        pieces.push({ kind: "highlight", colour: found.colour, text: found.inner });
        at = found.end;
        continue;
      }
    }
    if (text[at] === "$" && !escapedAt(text, at) && text[at + 1] !== "$" && text[at + 1] !== undefined && !/\s/.test(text[at + 1]!)) {
      const close = text.indexOf("$", at + 1);
      if (close > at + 1 && !/\s/.test(text[close - 1]!) && !escapedAt(text, close) && !text.slice(at, close).includes("\n")) {
        flush();
        pieces.push({ kind: "math", tex: text.slice(at + 1, close) });
        at = close + 1;
        continue;
      }
    }
    plain += text[at];
    at++;
  }
  flush();
  return pieces;
}
