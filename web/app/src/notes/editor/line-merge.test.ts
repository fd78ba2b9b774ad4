import { describe, expect, it } from "vitest";
import { diffText } from "./line-diff";
import { mergeLines } from "./line-merge";
import { applyChanges } from "./text-change";

const lines = (...items: string[]) => items.map((item) => `${item}\n`).join("");
const base = lines("one", "", "two", "", "three", "", "four");

describe("line-by-line merge", () => {
  it.each([
    { name: "edits of different paragraphs", theirs: base.replace("one", "ONE"), mine: base.replace("four", "FOUR"), merged: base.replace("one", "ONE").replace("four", "FOUR") },
    { name: "a line added by each side in different places", theirs: lines("zero", "one", "", "two", "", "three", "", "four"), mine: lines("one", "", "two", "", "three", "", "four", "five"), merged: lines("zero", "one", "", "two", "", "three", "", "four", "five") },
    { name: "a deleted paragraph and an edit far away", theirs: lines("one", "", "three", "", "four"), mine: base.replace("four", "4"), merged: lines("one", "", "three", "", "4") },
    { name: "only theirs changed", theirs: base.replace("two", "2"), mine: base, merged: base.replace("two", "2") },
    { name: "line endings differ only", theirs: base.replace("one", "ONE").replace(/\n/g, "\r\n"), mine: base.replace("four", "FOUR"), merged: base.replace("one", "ONE").replace("four", "FOUR") },
  ])("merges $name", ({ theirs, mine, merged }) => {
    const result = mergeLines(base, theirs, mine);
    expect(result).toMatchObject({ kind: "merged", text: merged });
    if (result.kind === "merged") expect(applyChanges(mine.replace(/\r\n?/g, "\n"), result.changes)).toBe(merged);
  });

  it.each([
    { name: "both edit the same line", theirs: base.replace("two", "2"), mine: base.replace("two", "TWO") },
    { name: "they edit one line and I the next", theirs: lines("one", "x", "two", "", "three", "", "four"), mine: lines("one", "", "TWO", "", "three", "", "four") },
    { name: "both insert at the same place", theirs: lines("one", "a", "", "two", "", "three", "", "four"), mine: lines("one", "b", "", "two", "", "three", "", "four") },
    { name: "both add a line at the end", theirs: `${base}five\n`, mine: `${base}six\n` },
    { name: "one deletes the line the other edits", theirs: lines("one", "", "", "three", "", "four"), mine: base.replace("two", "TWO") },
  ])("collides when $name", ({ theirs, mine }) => {
    expect(mergeLines(base, theirs, mine)).toEqual({ kind: "collision" });
  });

  it.each([
    { name: "theirs equals mine", theirs: base.replace("one", "1"), mine: base.replace("one", "1") },
    { name: "theirs equals the base", theirs: base, mine: base.replace("one", "1") },
  ])("has nothing to apply when $name", ({ theirs, mine }) => {
    expect(mergeLines(base, theirs, mine)).toEqual({ kind: "unchanged" });
  });
});

describe("character diff", () => {
  it.each([
    { name: "an inserted line", from: "a\nb\n", to: "a\nb\nb\n", change: { from: 2, to: 2, insert: "b\n" } },
    { name: "a deleted line", from: "x\nx\ny\n", to: "x\ny\n", change: { from: 0, to: 2, insert: "" } },
    { name: "an inserted line between equal lines", from: "a\na\n", to: "a\na\na\n", change: { from: 0, to: 0, insert: "a\n" } },
  ])("slides $name to line boundaries", ({ from, to, change }) => {
    const changes = diffText(from, to);
    expect(changes).toEqual([change]);
    expect(applyChanges(from, changes)).toBe(to);
  });
});
