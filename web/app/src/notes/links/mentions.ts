/**
 * Mentions of notes in Markdown: `@[` id, an optional `#heading` or `#^block`,
 * an optional `|alias`, `]`; never inside code, after an unescaped backslash
 * or right after a letter, digit or underscore. The server reads bodies by the
 * same rules; both test them against tests/data/note-mentions.json.
 */

export interface Mention {
  /** Offsets in the text (UTF-16 code units): `@[` and just past `]`. */
  from: number;
  to: number;
  target: string;
  heading: string | null;
  blockId: string | null;
  alias: string | null;
}

const UUID = /^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/i;
const BLOCK_ID = /^[A-Za-z0-9-]{1,40}$/;
const WORD = /[\p{L}\p{Nd}_]/u;
const WHITE = /^[\s\uFEFF]+|[\s\uFEFF]+$/g;

export const isBlockId = (text: string) => BLOCK_ID.test(text);
const trim = (text: string) => text.replace(WHITE, "");

/** The last character before `at`, reading a surrogate pair as one. */
function charBefore(text: string, at: number): string {
  if (at <= 0) return "";
  const low = text.charCodeAt(at - 1);
  if (low >= 0xdc00 && low <= 0xdfff && at >= 2) return text.slice(at - 2, at);
  return text.slice(at - 1, at);
}

export const isWordCharacter = (char: string) => char !== "" && WORD.test(char);

const isBlank = (line: string) => /^[ \t\r]*$/.test(line);

function opensFence(line: string): { mark: string; length: number } | null {
  const match = /^( {0,3})(`{3,}|~{3,})(.*)$/.exec(line.replace(/\r$/, ""));
  if (!match) return null;
  const [, , run = "", info = ""] = match;
  if (run.startsWith("`") && info.includes("`")) return null;
  return { mark: run.slice(0, 1), length: run.length };
}

function closesFence(line: string, fence: { mark: string; length: number }): boolean {
  const match = /^( {0,3})(`+|~+)[ \t\r]*$/.exec(line);
  const run = match?.[2] ?? "";
  return run.startsWith(fence.mark) && run.length >= fence.length;
}

function runLength(text: string, at: number, end: number): number {
  let n = 0;
  while (at + n < end && text[at + n] === "`") n++;
  return n;
}

function markSpans(text: string, start: number, end: number, code: Uint8Array) {
  for (let i = start; i < end; ) {
    if (text[i] === "\\") { i += 2; continue; }
    if (text[i] !== "`") { i++; continue; }
    const length = runLength(text, i, end);
    let close = -1;
    for (let j = i + length; j < end; ) {
      if (text[j] !== "`") { j++; continue; }
      const other = runLength(text, j, end);
      if (other === length) { close = j; break; }
      j += other;
    }
    if (close < 0) { i += length; continue; }
    code.fill(1, i, close + length);
    i = close + length;
  }
}

/** One flag per UTF-16 code unit: 1 where the text is code (fences and inline spans). */
export function codeMask(text: string): Uint8Array {
  const code = new Uint8Array(text.length);
  let fence: { mark: string; length: number } | null = null;
  let paragraph = -1;
  let paragraphEnd = 0;
  const flush = () => {
    if (paragraph >= 0) markSpans(text, paragraph, paragraphEnd, code);
    paragraph = -1;
  };
  for (let start = 0; start <= text.length; ) {
    const newline = text.indexOf("\n", start);
    const end = newline < 0 ? text.length : newline;
    const through = newline < 0 ? end : end + 1;
    const line = text.slice(start, end);
    const opened: { mark: string; length: number } | null = fence ? null : opensFence(line);
    if (fence) {
      code.fill(1, start, through);
      if (closesFence(line, fence)) fence = null;
    } else if (opened) {
      flush();
      fence = opened;
      code.fill(1, start, through);
    } else if (isBlank(line)) {
      flush();
    } else {
      if (paragraph < 0) paragraph = start;
      paragraphEnd = end;
    }
    if (newline < 0) break;
    start = newline + 1;
  }
  flush();
  return code;
}

/** For each line of the text, whether it is a fence line or inside a fence. */
export function fencedLines(text: string): boolean[] {
  const flags: boolean[] = [];
  let fence: { mark: string; length: number } | null = null;
  for (const line of text.split("\n")) {
    if (fence) {
      flags.push(true);
      if (closesFence(line, fence)) fence = null;
    } else {
      fence = opensFence(line);
      flags.push(fence !== null);
    }
  }
  return flags;
}

/** The parts between `@[` and `]`, or null when they make no mention. */
export function parseMentionInside(inside: string): Omit<Mention, "from" | "to"> | null {
  const id = inside.slice(0, 36);
  if (!UUID.test(id)) return null;
  const mention = { target: id.toLowerCase(), heading: null as string | null, blockId: null as string | null, alias: null as string | null };
  const rest = inside.slice(36);
  if (rest === "") return mention;
  let aliasPart: string | null = null;
  if (rest[0] === "#") {
    const bar = rest.indexOf("|");
    const reference = trim(bar < 0 ? rest.slice(1) : rest.slice(1, bar));
    if (reference === "") return null;
    if (reference[0] === "^") {
      if (!isBlockId(reference.slice(1))) return null;
      mention.blockId = reference.slice(1);
    } else {
      mention.heading = reference;
    }
    if (bar >= 0) aliasPart = rest.slice(bar + 1);
  } else if (rest[0] === "|") {
    aliasPart = rest.slice(1);
  } else {
    return null;
  }
  if (aliasPart !== null) {
    const alias = trim(aliasPart);
    if (alias === "") return null;
    mention.alias = alias;
  }
  return mention;
}

/** Every mention of the text, in order. */
export function findMentions(text: string, code: Uint8Array = codeMask(text)): Mention[] {
  const found: Mention[] = [];
  for (let at = text.indexOf("@["); at >= 0; at = text.indexOf("@[", at)) {
    let slashes = 0;
    while (slashes < at && text[at - 1 - slashes] === "\\") slashes++;
    if (code[at] || slashes % 2 === 1 || isWordCharacter(charBefore(text, at))) { at += 2; continue; }
    const close = text.slice(at + 2).search(/[[\]\r\n]/);
    const end = close < 0 ? -1 : at + 2 + close;
    if (end < 0 || text[end] !== "]") { at += 2; continue; }
    const parsed = parseMentionInside(text.slice(at + 2, end));
    if (!parsed || code.subarray(at, end + 1).some((flag) => flag === 1)) { at += 2; continue; }
    found.push({ from: at, to: end + 1, ...parsed });
    at = end + 1;
  }
  return found;
}

/** The written form of a mention the page makes. */
export function writeMention(target: string, options: { heading?: string | null; blockId?: string | null; alias?: string | null } = {}): string {
  const reference = options.blockId ? `#^${options.blockId}` : options.heading ? `#${options.heading}` : "";
  return `@[${target}${reference}${options.alias ? `|${options.alias}` : ""}]`;
}

/** NFKD without combining marks, lower case, runs of other characters as `-`. */
export function headingSlug(text: string): string {
  return text
    .normalize("NFKD")
    .replace(/\p{M}/gu, "")
    .toLowerCase()
    .replace(/[^\p{L}\p{N}]+/gu, "-")
    .replace(/^-+|-+$/g, "");
}

/** `/notes/{id}`, with `#^block` or `#slug`. */
export function noteLinkAddress(target: string, reference: { heading?: string | null; blockId?: string | null } = {}): string {
  if (reference.blockId) return `/notes/${target}#^${reference.blockId}`;
  const slug = reference.heading ? headingSlug(reference.heading) : "";
  return slug ? `/notes/${target}#${slug}` : `/notes/${target}`;
}

export interface Heading {
  level: number;
  text: string;
  slug: string;
  from: number;
}

/** The headings of a body outside code. */
export function findHeadings(text: string, code: Uint8Array = codeMask(text)): Heading[] {
  const headings: Heading[] = [];
  for (let start = 0; start <= text.length; ) {
    const newline = text.indexOf("\n", start);
    const end = newline < 0 ? text.length : newline;
    const match = code[start] ? null : /^ {0,3}(#{1,6})[ \t]+(.*?)(?:[ \t]+#+)?[ \t\r]*$/.exec(text.slice(start, end));
    const title = match?.[2]?.trim() ?? "";
    if (match && title !== "") headings.push({ level: match[1]?.length ?? 0, text: title, slug: headingSlug(title), from: start });
    if (newline < 0) break;
    start = newline + 1;
  }
  return headings;
}
