/**
 * A minimal character diff of two texts as sorted, non-overlapping changes.
 * A pure insertion or deletion between equal text is slid, where the equal
 * text allows it, so that it starts at a line start and ends with a newline:
 * a whole inserted or deleted line then reads as exactly that line.
 */
import { diffChars } from "diff";
import type { TextChange } from "./text-change";

function commonPrefix(a: string, b: string): number {
  const limit = Math.min(a.length, b.length);
  let index = 0;
  while (index < limit && a.charCodeAt(index) === b.charCodeAt(index)) index++;
  return index;
}

function commonSuffix(a: string, b: string, prefix: number): number {
  const limit = Math.min(a.length, b.length) - prefix;
  let index = 0;
  while (index < limit && a.charCodeAt(a.length - 1 - index) === b.charCodeAt(b.length - 1 - index)) index++;
  return index;
}

const atLineStart = (text: string, position: number) => position === 0 || text[position - 1] === "\n";

/** Slides a pure insertion of `insert` at `at` within `low`..`high` of equal text around it. */
function slideInsertion(base: string, change: TextChange, low: number, high: number): TextChange {
  let at = change.from;
  let text = change.insert;
  while (at > low && base[at - 1] === text[text.length - 1]) {
    text = base[at - 1] + text.slice(0, -1);
    at--;
  }
  for (;;) {
    if (atLineStart(base, at) && text.endsWith("\n")) return { from: at, to: at, insert: text };
    if (at < high && base[at] === text[0]) {
      text = text.slice(1) + base[at];
      at++;
    } else return change;
  }
}

/** Slides a pure deletion of `from`..`to` within `low`..`high` of equal text around it. */
function slideDeletion(base: string, change: TextChange, low: number, high: number): TextChange {
  let { from, to } = change;
  while (from > low && base[from - 1] === base[to - 1]) {
    from--;
    to--;
  }
  for (;;) {
    if (atLineStart(base, from) && base[to - 1] === "\n") return { from, to, insert: "" };
    if (to < high && base[from] === base[to]) {
      from++;
      to++;
    } else return change;
  }
}

export function diffText(base: string, other: string): TextChange[] {
  const prefix = commonPrefix(base, other);
  const suffix = commonSuffix(base, other, prefix);
  const changes: TextChange[] = [];
  let at = prefix;
  let open: TextChange | null = null;
  for (const part of diffChars(base.slice(prefix, base.length - suffix), other.slice(prefix, other.length - suffix))) {
    if (!part.added && !part.removed) {
      if (open) changes.push(open);
      open = null;
      at += part.value.length;
      continue;
    }
    open ??= { from: at, to: at, insert: "" };
    if (part.removed) {
      open.to += part.value.length;
      at += part.value.length;
    } else open.insert += part.value;
  }
  if (open) changes.push(open);
  return changes.map((change, index) => {
    const low = index > 0 ? changes[index - 1]!.to : 0;
    const high = index + 1 < changes.length ? changes[index + 1]!.from : base.length;
    if (change.from === change.to) return slideInsertion(base, change, low, high);
    if (change.insert === "") return slideDeletion(base, change, low, high);
    return change;
  });
}
