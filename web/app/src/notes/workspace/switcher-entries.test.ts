import { describe, expect, it } from "vitest";
import type { NoteSummary } from "../tree/tree-types";
import { frontOf } from "./finder-state";
import { snippetParts, switcherEntries } from "./switcher-entries";

const note = (id: string, title: string, aliases: string[] = []) =>
  ({ id, title, aliases, folderId: null, version: 1, tags: [], createdAt: "", updatedAt: "" }) as unknown as NoteSummary;
const notes = [note("a", "Garden plan", ["Beds"]), note("b", ""), note("c", "Budget")];

describe("quick switcher entries", () => {
  it("an empty query lists recent notes that exist first", () => {
    expect(switcherEntries(notes, ["c", "gone"], "").map((e) => e.label)).toEqual(["Budget", "Garden plan", "Untitled"]);
  });

  it("an alias hit says whose alias it is; a new title offers to create it", () => {
    expect(switcherEntries(notes, [], "beds")).toEqual([
      { kind: "note", id: "a", label: "Beds", detail: "alias of Garden plan" },
      { kind: "create", label: "Create “beds”" },
    ]);
  });

  it("no create entry when a title (or Untitled) equals the trimmed query", () => {
    expect(switcherEntries(notes, [], " budget ").some((e) => e.kind === "create")).toBe(false);
    expect(switcherEntries(notes, [], "untitled").some((e) => e.kind === "create")).toBe(false);
  });
});

describe("recent lists and snippets", () => {
  it("move an item to the front, keeping the limit", () => {
    expect(frontOf(["x", "y", "z"], "z", 2)).toEqual(["z", "x"]);
  });

  it("marks matched stretches", () => {
    expect(snippetParts("a \u0001heap\u0002 of \u0001hea\u0002ps")).toEqual([
      { text: "a ", matched: false }, { text: "heap", matched: true }, { text: " of ", matched: false },
      { text: "hea", matched: true }, { text: "ps", matched: false },
    ]);
  });
});
