import { describe, expect, it } from "vitest";
import { dropZone, insertionIndex } from "./drop-zones";
import { dropOnEdge, emptyLayout, groupsOf, openNote, split } from "./layout-model";

const rect = { left: 0, top: 0, width: 100, height: 100 };

describe("drop zones", () => {
  it.each([
    [10, 50, "left"], [90, 50, "right"], [50, 5, "top"], [50, 95, "bottom"], [50, 50, "center"],
    [22, 50, "left"], [23, 50, "center"], [10, 10, "left"], [90, 90, "right"], [50, 10, "top"],
  ] as const)("(%d, %d) is %s", (x, y, zone) => expect(dropZone(x, y, rect)).toBe(zone));

  it("a bar inserts after the tabs whose centre is left of the pointer", () => {
    expect(insertionIndex(55, [20, 50, 80])).toBe(2);
    expect(insertionIndex(0, [20, 50])).toBe(0);
  });
});

describe("dropping a tab on an edge", () => {
  it("moves it into a new split there; the only tab of its own group is refused", () => {
    let layout = openNote(openNote(emptyLayout(), "g1", "a", { newTab: true }), "g1", "b", { newTab: true });
    layout = dropOnEdge(layout, "g1", "b", "g1", "bottom");
    expect(groupsOf(layout.root).map((g) => g.tabs)).toEqual([["a"], ["b"]]);
    expect(layout.root).toMatchObject({ kind: "split", direction: "vertical" });
    expect(dropOnEdge(layout, "g2", "b", "g2", "left")).toBe(layout);
    const across = dropOnEdge(layout, "g2", "b", "g1", "left");
    expect(groupsOf(across.root).map((g) => g.tabs)).toEqual([["b"], ["a"]]);
  });

  it("is refused at twelve groups", () => {
    let layout = openNote(emptyLayout(), "g1", "n0");
    for (let i = 1; i < 12; i++) layout = split(layout, layout.focused, "right", `n${i}`);
    layout = openNote(layout, layout.focused, "extra", { newTab: true });
    expect(dropOnEdge(layout, layout.focused, "extra", "g1", "top")).toBe(layout);
  });
});
