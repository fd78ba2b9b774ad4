import { describe, expect, it } from "vitest";
import {
  closeGroup, closeNotes, closeOthers, closeTab, emptyLayout, focusedGroup, goHistory, groupsOf, type Layout, moveTab,
  openNote, prune, recordClosed, reopenClosed, resize, split, togglePin,
} from "./layout-model";
import { restoreLayout, storedLayout, storedOpenTabs } from "./layout-storage";
import { addressOf, noteOfAddress } from "./workspace-address";

const open = (layout: Layout, ...notes: string[]) => notes.reduce((l, note) => openNote(l, l.focused, note, { newTab: true }), layout);
const tabsOf = (layout: Layout) => groupsOf(layout.root).map((group) => group.tabs);

describe("opening notes", () => {
  it("replaces the active tab in place, unless a new tab is asked or the active one is pinned", () => {
    let layout = open(emptyLayout(), "a", "b");
    layout = openNote(layout, "g1", "c");
    expect(tabsOf(layout)).toEqual([["a", "c"]]);
    layout = togglePin(layout, "g1", "c");
    expect(tabsOf(layout)).toEqual([["c", "a"]]);
    layout = openNote(layout, "g1", "d");
    expect(tabsOf(layout)).toEqual([["c", "a", "d"]]);
    expect(focusedGroup(layout).active).toBe("d");
  });

  it("an existing tab is only activated", () => {
    const layout = open(emptyLayout(), "a", "b");
    expect(tabsOf(openNote(layout, "g1", "a"))).toEqual([["a", "b"]]);
  });
});

describe("closing", () => {
  it("the right neighbour becomes active, else the left; the last tab leaves one empty group", () => {
    let [layout] = closeTab(open(emptyLayout(), "a", "b", "c"), "g1", "c");
    expect(focusedGroup(layout).active).toBe("b");
    layout = activateFirst(layout);
    [layout] = closeTab(layout, "g1", "a");
    expect(focusedGroup(layout).active).toBe("b");
    const [empty, closed] = closeTab(layout, "g1", "b");
    expect(groupsOf(empty.root)).toHaveLength(1);
    expect(focusedGroup(empty).tabs).toEqual([]);
    expect(addressOf(empty)).toBe("/notes");
    expect(closed).toEqual([{ noteId: "b", index: 0 }]);
  });

  it("reopening brings back the most recently closed first, at its old index", () => {
    let layout = open(emptyLayout(), "a", "b", "c", "d");
    let stack: ReturnType<typeof recordClosed> = [];
    for (const note of ["b", "c", "d"]) {
      const [next, closed] = closeTab(layout, "g1", note);
      layout = next;
      stack = recordClosed(stack, closed);
    }
    [layout, stack] = reopenClosed(layout, stack, () => true);
    expect(focusedGroup(layout).tabs).toEqual(["a", "d"]);
    [layout, stack] = reopenClosed(layout, stack, (note) => note !== "c");
    expect(focusedGroup(layout).tabs).toEqual(["a", "b", "d"]);
    expect(stack).toEqual([]);
  });

  it("close others keeps pinned tabs; close notes reaches every group", () => {
    let layout = togglePin(open(emptyLayout(), "a", "b", "c"), "g1", "a");
    const [others, closed] = closeOthers(layout, "g1", "c");
    expect(tabsOf(others)).toEqual([["a", "c"]]);
    expect(closed.map((entry) => entry.noteId)).toEqual(["b"]);
    layout = split(layout, "g1", "right", "b");
    expect(tabsOf(closeNotes(layout, new Set(["b"])))).toEqual([["a", "c"]]);
    const [closedGroup] = closeGroup(layout, "g2");
    expect(groupsOf(closedGroup.root)).toHaveLength(1);
  });
});

function activateFirst(layout: Layout): Layout {
  return openNote(layout, layout.focused, focusedGroup(layout).tabs[0]!);
}

describe("splits", () => {
  it("splitting beside in the same direction shares the old size; across nests a split", () => {
    let layout = split(open(emptyLayout(), "a"), "g1", "right", "b");
    expect(layout.root).toMatchObject({ kind: "split", direction: "horizontal", sizes: [0.5, 0.5] });
    expect(layout.focused).toBe("g2");
    layout = split(layout, "g2", "right", "c");
    expect(layout.root).toMatchObject({ kind: "split", sizes: [0.5, 0.25, 0.25] });
    layout = split(layout, "g1", "bottom", "d");
    expect(tabsOf(layout)).toEqual([["a"], ["d"], ["b"], ["c"]]);
    layout = split(layout, "g1", "left", "e");
    expect(tabsOf(layout)[0]).toEqual(["e"]);
  });

  it("a thirteenth group is refused", () => {
    let layout = open(emptyLayout(), "n0");
    for (let i = 1; i < 12; i++) layout = split(layout, layout.focused, "right", `n${i}`);
    expect(groupsOf(layout.root)).toHaveLength(12);
    expect(split(layout, layout.focused, "right", "n12")).toBe(layout);
  });

  it("moving a group's only tab away removes the group and merges the split", () => {
    const layout = split(open(emptyLayout(), "a"), "g1", "right", "b");
    const moved = moveTab(layout, "g2", "b", "g1", 5);
    expect(moved.root.kind).toBe("group");
    expect(tabsOf(moved)).toEqual([["a", "b"]]);
    expect(moved.focused).toBe("g1");
  });

  it("resizing keeps both sides at 0.08 or more", () => {
    const layout = split(open(emptyLayout(), "a"), "g1", "right", "b");
    const resized = resize(layout, (layout.root as { id: string }).id, 0, 0.9);
    expect(resized.root).toMatchObject({ sizes: [expect.closeTo(0.92, 5), expect.closeTo(0.08, 5)] });
  });
});

describe("moving tabs", () => {
  it("a pinned tab stays in the pinned run and an unpinned one after it", () => {
    const layout = togglePin(togglePin(open(emptyLayout(), "a", "b", "c", "d"), "g1", "a"), "g1", "b");
    expect(tabsOf(moveTab(layout, "g1", "d", "g1", 0))).toEqual([["a", "b", "d", "c"]]);
    expect(tabsOf(moveTab(layout, "g1", "a", "g1", 9))).toEqual([["b", "a", "c", "d"]]);
  });
});

describe("history", () => {
  it("back and forward open the entries in place; a deleted note leaves the history and merges repeats", () => {
    let layout = emptyLayout();
    for (const note of ["a", "b", "a", "c"]) layout = openNote(layout, "g1", note);
    let entry;
    [layout, entry] = goHistory(layout, "g1", -1);
    expect(entry?.noteId).toBe("a");
    expect(focusedGroup(layout).tabs).toEqual(["a"]);
    [layout, entry] = goHistory(layout, "g1", 1);
    expect(entry?.noteId).toBe("c");
    const pruned = prune(layout, (note) => note !== "b");
    expect(focusedGroup(pruned).history.entries.map((e) => e.noteId)).toEqual(["a", "c"]);
  });
});

describe("stored layouts", () => {
  it("come back as they were stored", () => {
    const layout = split(togglePin(open(emptyLayout(), "a", "b"), "g1", "b"), "g1", "bottom", "c");
    const restored = restoreLayout(storedLayout(layout), null);
    expect(restored).toEqual(layout);
    expect(JSON.parse(storedOpenTabs(layout))).toEqual(["c", "b", "a"]);
  });

  it("a layout with 201 tabs is ignored and the open-tabs list used", () => {
    const tabs = Array.from({ length: 201 }, (_, i) => `n${i}`);
    const stored = JSON.stringify({ v: 2, root: { kind: "group", id: "g1", tabs, active: "n0", pinned: [] }, focused: "g1", seq: 2 });
    expect(tabsOf(restoreLayout(stored, '["x","y","x",3]'))).toEqual([["x", "y"]]);
  });

  it.each([
    ["not JSON", "{"],
    ["another version", JSON.stringify({ v: 1, root: { kind: "group", id: "g1", tabs: ["a"] } })],
    ["a bad direction", JSON.stringify({ v: 2, root: { kind: "split", id: "s1", direction: "diagonal", children: [] } })],
  ])("%s gives one empty group", (_name, stored) => {
    expect(restoreLayout(stored, null)).toEqual(emptyLayout());
  });

  it("checks every field: unknown active, pins that are no tabs, modes, sizes and seq", () => {
    const stored = JSON.stringify({
      v: 2, focused: "nope", seq: 1,
      root: {
        kind: "split", id: "s3", direction: "horizontal", sizes: [1, -1],
        children: [
          { kind: "group", id: "g7", tabs: ["a", "a", "", "b"], active: "zz", pinned: ["b", "q"], mode: "edit", stacked: "yes" },
          { kind: "group", id: "g8", tabs: ["c"], active: "c", pinned: [], mode: "weird" },
        ],
      },
    });
    const layout = restoreLayout(stored, null);
    const [first, second] = groupsOf(layout.root);
    expect(first).toMatchObject({ tabs: ["b", "a"], pinned: ["b"], active: "a", mode: "live", stacked: false });
    expect(second?.mode).toBeUndefined();
    expect(layout.root).toMatchObject({ sizes: [0.5, 0.5] });
    expect(layout.focused).toBe("g7");
    expect(layout.seq).toBe(9);
  });
});

describe("the address", () => {
  it("follows the focused group's active note", () => {
    const layout = split(open(emptyLayout(), "a"), "g1", "right", "b");
    expect(addressOf(layout)).toBe("/notes/b");
    expect(addressOf(layout, "goals")).toBe("/notes/b#goals");
    expect(noteOfAddress("/notes/0B7E3C1A-5D2F-4E8A-9C1B-2F3A4B5C6D7E")).toBe("0b7e3c1a-5d2f-4e8a-9c1b-2f3a4b5c6d7e");
    expect(noteOfAddress("/notes/trash")).toBeNull();
  });
});
