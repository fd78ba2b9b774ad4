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

/** The text without `%%` comments (both marks unescaped and outside code); an unclosed `%%` stays. */
export function withoutComments(text: string): string {
  const code = codeMask(text);
  let out = "";
  let at = 0;
  for (let open = text.indexOf("%%"); open >= 0; ) {
    if (code[open] || escapedAt(text, open)) { open = text.indexOf("%%", open + 1); continue; }
    let close = text.indexOf("%%", open + 2);
    while (close >= 0 && (code[close] || escapedAt(text, close))) close = text.indexOf("%%", close + 1);
    if (close < 0) break;
    out += text.slice(at, open);
    at = close + 2;
    open = text.indexOf("%%", at);
  }
  return out + text.slice(at);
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
