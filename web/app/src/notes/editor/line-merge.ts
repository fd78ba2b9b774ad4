/**
 * Three-way merge of a note body, line by line: the other writer's changes
 * (theirs) are carried into the local text (mine) when the two sides touch no
 * common run of adjacent lines; otherwise the merge is a collision.
 */
import { diffText } from "./line-diff";
import { applyChanges, normaliseLineEndings, type TextChange } from "./text-change";

export type MergeResult =
  | { kind: "unchanged" }
  | { kind: "merged"; text: string; changes: TextChange[] }
  | { kind: "collision" };

/** Index of the line holding `position` (the number of newlines before it). */
function lineIndex(starts: readonly number[], position: number): number {
  let low = 0;
  let high = starts.length - 1;
  while (low < high) {
    const middle = (low + high + 1) >> 1;
    if (starts[middle]! <= position) low = middle;
    else high = middle - 1;
  }
  return low;
}

interface Touches {
  lines: Set<number>;
  boundaries: Set<number>;
}

function touchesOf(base: string, starts: readonly number[], changes: readonly TextChange[]): Touches {
  const lines = new Set<number>();
  const boundaries = new Set<number>();
  const atLineStart = (position: number) => position === 0 || base[position - 1] === "\n";
  for (const change of changes) {
    if (change.from === change.to) {
      if (atLineStart(change.from) && change.insert.endsWith("\n")) boundaries.add(lineIndex(starts, change.from));
      else lines.add(lineIndex(starts, change.from));
      continue;
    }
    const first = lineIndex(starts, change.from);
    const last = lineIndex(starts, change.to - 1);
    for (let line = first; line <= last; line++) lines.add(line);
    const endsClean = atLineStart(change.to) && (change.insert === "" || change.insert.endsWith("\n"));
    if (!endsClean) lines.add(lineIndex(starts, change.to));
  }
  return { lines, boundaries };
}

/** Whether some run of consecutive touched lines holds lines of both sides, or both insert at one boundary. */
function collides(a: Touches, b: Touches): boolean {
  for (const boundary of a.boundaries) if (b.boundaries.has(boundary)) return true;
  const all = [...new Set([...a.lines, ...b.lines])].sort((x, y) => x - y);
  let runA = false;
  let runB = false;
  for (let index = 0; index < all.length; index++) {
    const line = all[index]!;
    if (index > 0 && line !== all[index - 1]! + 1) {
      runA = false;
      runB = false;
    }
    runA ||= a.lines.has(line);
    runB ||= b.lines.has(line);
    if (runA && runB) return true;
  }
  return false;
}

/** Moves changes made against `base` onto the text that `mine` produced from it. */
function mapThrough(theirs: readonly TextChange[], mine: readonly TextChange[]): TextChange[] {
  let shift = 0;
  let next = 0;
  return theirs.map((change) => {
    while (next < mine.length && mine[next]!.to <= change.from) {
      shift += mine[next]!.insert.length - (mine[next]!.to - mine[next]!.from);
      next++;
    }
    return { from: change.from + shift, to: change.to + shift, insert: change.insert };
  });
}

export function mergeLines(baseText: string, theirsText: string, mineText: string): MergeResult {
  const base = normaliseLineEndings(baseText);
  const theirs = normaliseLineEndings(theirsText);
  const mine = normaliseLineEndings(mineText);
  if (theirs === mine || theirs === base) return { kind: "unchanged" };
  const theirChanges = diffText(base, theirs);
  if (mine === base) return { kind: "merged", text: theirs, changes: theirChanges };
  const myChanges = diffText(base, mine);
  const starts = [0];
  for (let index = base.indexOf("\n"); index >= 0; index = base.indexOf("\n", index + 1)) starts.push(index + 1);
  if (collides(touchesOf(base, starts, theirChanges), touchesOf(base, starts, myChanges))) return { kind: "collision" };
  const changes = mapThrough(theirChanges, myChanges);
  return { kind: "merged", text: applyChanges(mine, changes), changes };
}
