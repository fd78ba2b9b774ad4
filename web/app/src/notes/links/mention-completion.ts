/**
 * Completing mentions as they are typed: `@` and a title (or alias) suggests
 * notes; `@Title#` suggests its headings and `@Title#^` its blocks. Not in code.
 */
import type { CompletionContext, CompletionResult, Completion } from "@codemirror/autocomplete";
import { syntaxTree } from "@codemirror/language";
import { fuzzyFilter } from "../../ui/commands/fuzzy-filter";
import type { TitlesMap } from "./mention-display";
import { isWordCharacter, writeMention } from "./mentions";
import { blocksOf, headingsOf } from "./note-outline-cache";

const MAX_QUERY = 60;
const MAX_ENTRIES = 30;
const UUID = /^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/i;

export interface MentionQuery {
  /** Offset of the `@` in the line. */
  at: number;
  bracketed: boolean;
  /** The note part (before `#`). */
  note: string;
  /** After `#`: the heading query, or after `#^` the block query. */
  reference: { kind: "heading" | "block"; query: string } | null;
}

/** The mention being typed at the end of `before` (the line up to the cursor), if any. */
export function mentionQuery(before: string): MentionQuery | null {
  for (let at = before.lastIndexOf("@"); at >= 0; at = at === 0 ? -1 : before.lastIndexOf("@", at - 1)) {
    let slashes = 0;
    while (at - 1 - slashes >= 0 && before[at - 1 - slashes] === "\\") slashes++;
    const previous = at === 0 ? "" : /[\uDC00-\uDFFF]/.test(before[at - 1] ?? "") ? before.slice(at - 2, at) : before[at - 1] ?? "";
    if (slashes % 2 === 1 || isWordCharacter(previous)) continue;
    let rest = before.slice(at + 1);
    if (/^\s/.test(rest)) return null;
    const bracketed = rest.startsWith("[");
    if (bracketed) rest = rest.slice(1);
    if (/[[\]|@]/.test(rest)) return null;
    const hash = rest.indexOf("#");
    if (hash < 0) return { at, bracketed, note: rest, reference: null };
    const after = rest.slice(hash + 1);
    return {
      at, bracketed, note: rest.slice(0, hash),
      reference: after.startsWith("^") ? { kind: "block", query: after.slice(1) } : { kind: "heading", query: after },
    };
  }
  return null;
}

interface NoteEntry {
  id: string;
  label: string;
  alias: string | null;
  title: string;
  updatedAt: string;
}

const cleanLabel = (text: string) => text.replace(/[[\]]/g, "").replace(/\|/g, " ").replace(/\s+/g, " ").trim();

/** The suggestions for a note query, best first. */
export function noteEntries(titles: TitlesMap, query: string): NoteEntry[] {
  const titlesFirst: NoteEntry[] = [];
  const aliases: NoteEntry[] = [];
  for (const [id, target] of titles) {
    if (target.state !== "live") continue;
    const title = target.title || "Untitled";
    titlesFirst.push({ id, label: title, alias: null, title, updatedAt: target.updatedAt ?? "" });
    for (const alias of target.aliases ?? []) {
      if (!alias.trim() || /[[\]\r\n]/.test(alias) || alias.toLowerCase() === target.title.toLowerCase()) continue;
      aliases.push({ id, label: alias, alias, title, updatedAt: target.updatedAt ?? "" });
    }
  }
  const byLabel = (a: NoteEntry, b: NoteEntry) => a.label.localeCompare(b.label);
  if (query === "") {
    return titlesFirst.sort((a, b) => b.updatedAt.localeCompare(a.updatedAt) || byLabel(a, b)).slice(0, MAX_ENTRIES);
  }
  // Equal scores keep this order: titles before aliases, then by label.
  const ordered = [...titlesFirst.sort(byLabel), ...aliases.sort(byLabel)];
  return fuzzyFilter(ordered, query, (entry) => ({ primary: entry.label })).slice(0, MAX_ENTRIES);
}

/** The live note a heading or block query names: its id, or its exact title, else an alias, ignoring case. */
export function namedNote(titles: TitlesMap, name: string): string | null {
  if (UUID.test(name)) {
    const id = name.toLowerCase();
    return titles.get(id)?.state === "live" ? id : null;
  }
  const wanted = name.trim().toLowerCase();
  let byAlias: string | null = null;
  for (const [id, target] of titles) {
    if (target.state !== "live") continue;
    if ((target.title || "Untitled").toLowerCase() === wanted) return id;
    if (byAlias === null && (target.aliases ?? []).some((alias) => alias.toLowerCase() === wanted)) byAlias = id;
  }
  return byAlias;
}

function inCode(context: CompletionContext): boolean {
  for (let node: ReturnType<ReturnType<typeof syntaxTree>["resolveInner"]> | null = syntaxTree(context.state).resolveInner(context.pos, -1); node; node = node.parent) {
    if (["InlineCode", "FencedCode", "CodeBlock", "CodeText"].includes(node.name)) return true;
  }
  return false;
}

export function mentionCompletion(titles: () => TitlesMap) {
  return async (context: CompletionContext): Promise<CompletionResult | null> => {
    const line = context.state.doc.lineAt(context.pos);
    const query = mentionQuery(line.text.slice(0, context.pos - line.from));
    if (!query || inCode(context)) return null;
    const from = line.from + query.at;
    if (!query.reference) {
      if (query.bracketed || query.note.length > MAX_QUERY) return null;
      const options: Completion[] = noteEntries(titles(), query.note).map((entry) => ({
        label: entry.label,
        detail: entry.alias ? `↪ alias of ${entry.title}` : undefined,
        apply: writeMention(entry.id, { alias: entry.alias }),
      }));
      return { from, to: context.pos, options, filter: false };
    }
    const noteId = namedNote(titles(), query.note);
    if (!noteId || query.reference.query.length > MAX_QUERY) return null;
    const closing = query.bracketed && context.state.sliceDoc(context.pos, context.pos + 1) === "]" ? 1 : 0;
    const to = context.pos + closing;
    if (query.reference.kind === "block") {
      const blocks = await blocksOf(noteId);
      const entries = blocks.map((block) => ({ block, label: cleanLabel(block.text) || `^${block.id}` }));
      const matched = query.reference.query === "" ? entries
        : fuzzyFilter(entries, query.reference.query, (entry) => ({ primary: entry.label, extra: [entry.block.id] }));
      return {
        from, to, filter: false,
        options: matched.slice(0, MAX_ENTRIES).map((entry) => ({
          label: entry.label, detail: `^${entry.block.id}`, apply: writeMention(noteId, { blockId: entry.block.id }),
        })),
      };
    }
    const headings = (await headingsOf(noteId)).map((heading) => ({ heading, label: cleanLabel(heading.text) }));
    const matched = query.reference.query === "" ? headings
      : fuzzyFilter(headings, query.reference.query, (entry) => ({ primary: entry.label }));
    return {
      from, to, filter: false,
      options: matched.slice(0, MAX_ENTRIES).map((entry) => ({
        label: entry.label, detail: `H${entry.heading.level}`, apply: writeMention(noteId, { heading: entry.label }),
      })),
    };
  };
}
