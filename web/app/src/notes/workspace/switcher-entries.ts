/** The quick switcher's entries: recent notes first with no query, else the title search. */
import { fuzzyFilter } from "../../ui/commands/fuzzy-filter";
import type { NoteSummary } from "../tree/tree-types";

export interface SwitcherEntry {
  kind: "note" | "create";
  id?: string;
  label: string;
  detail?: string;
}

const MAX_ENTRIES = 30;
const shown = (note: NoteSummary) => note.title || "Untitled";

export function switcherEntries(notes: readonly NoteSummary[], recent: readonly string[], query: string): SwitcherEntry[] {
  const trimmed = query.trim();
  if (trimmed === "") {
    const byId = new Map(notes.map((note) => [note.id.toLowerCase(), note]));
    const first = recent.flatMap((id) => byId.get(id) ?? []);
    const rest = [...notes].sort((a, b) => shown(a).localeCompare(shown(b))).filter((note) => !first.includes(note));
    return [...first, ...rest].slice(0, MAX_ENTRIES).map((note) => ({ kind: "note", id: note.id, label: shown(note) }));
  }
  const candidates = [
    ...notes.map((note) => ({ note, label: shown(note), alias: false })),
    ...notes.flatMap((note) => note.aliases.filter((alias) => alias.trim()).map((alias) => ({ note, label: alias, alias: true }))),
  ];
  const seen = new Set<string>();
  const entries: SwitcherEntry[] = [];
  for (const hit of fuzzyFilter(candidates, trimmed, (entry) => ({ primary: entry.label }))) {
    if (seen.has(hit.note.id) || entries.length >= MAX_ENTRIES) continue;
    seen.add(hit.note.id);
    entries.push({ kind: "note", id: hit.note.id, label: hit.alias ? hit.label : shown(hit.note), ...(hit.alias ? { detail: `alias of ${shown(hit.note)}` } : {}) });
  }
  const taken = notes.some((note) => shown(note).toLowerCase() === trimmed.toLowerCase());
  if (!taken) entries.push({ kind: "create", label: `Create “${trimmed}”` });
  return entries;
}

/** The parts of a search snippet: matched stretches sit between U+0001 and U+0002. */
export function snippetParts(snippet: string): { text: string; matched: boolean }[] {
  const parts: { text: string; matched: boolean }[] = [];
  for (const piece of snippet.split("\u0001")) {
    const [matched, rest] = piece.includes("\u0002") ? piece.split("\u0002", 2) as [string, string] : [null, piece];
    if (matched !== null) parts.push({ text: matched, matched: true });
    if (rest) parts.push({ text: rest, matched: false });
  }
  return parts.filter((part) => part.text !== "");
}
