import { describe, expect, it } from "vitest";
import type { LinkTarget } from "./mention-display";
import { mentionQuery, namedNote, noteEntries } from "./mention-completion";

const id = (n: number) => `00000000-0000-4000-8000-${String(n).padStart(12, "0")}`;
const titles = new Map<string, LinkTarget>([
  [id(1), { state: "live", title: "Garden plan", aliases: ["Beds", "garden PLAN", "a [b]"], updatedAt: "2026-01-02T00:00:00.000Z" }],
  [id(2), { state: "live", title: "", aliases: [], updatedAt: "2026-01-03T00:00:00.000Z" }],
  [id(3), { state: "live", title: "Budget", aliases: [], updatedAt: "2026-01-01T00:00:00.000Z" }],
  [id(4), { state: "trashed", title: "Gone", aliases: [] }],
]);

describe("mention query", () => {
  it.each([
    ["see @gar", { at: 4, bracketed: false, note: "gar", reference: null }],
    ["@Garden plan#Be", { at: 0, bracketed: false, note: "Garden plan", reference: { kind: "heading", query: "Be" } }],
    ["@[Garden plan#^ab", { at: 0, bracketed: true, note: "Garden plan", reference: { kind: "block", query: "ab" } }],
    ["mail@gar", null],
    ["\\@gar", null],
    ["@ gar", null],
    ["@a|b", null],
  ] as const)("%s", (before, expected) => expect(mentionQuery(before)).toEqual(expected));
});

describe("note suggestions", () => {
  it("an empty query lists live titles, newest change first", () => {
    expect(noteEntries(titles, "").map((e) => e.label)).toEqual(["Untitled", "Garden plan", "Budget"]);
  });

  it("aliases that differ from the title come after titles, with their detail", () => {
    const entries = noteEntries(titles, "be");
    expect(entries.map((e) => [e.label, e.alias])).toContainEqual(["Beds", "Beds"]);
    expect(noteEntries(titles, "garden").map((e) => e.label)).toEqual(["Garden plan"]);
  });

  it("names a note by id, exact title, then alias; never a trashed one", () => {
    expect(namedNote(titles, id(3).toUpperCase())).toBe(id(3));
    expect(namedNote(titles, "garden plan")).toBe(id(1));
    expect(namedNote(titles, "beds")).toBe(id(1));
    expect(namedNote(titles, "untitled")).toBe(id(2));
    expect(namedNote(titles, "Gone")).toBeNull();
    expect(namedNote(titles, id(4))).toBeNull();
  });
});
