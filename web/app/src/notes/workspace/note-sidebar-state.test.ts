import { describe, expect, it } from "vitest";
import { parseSidebarState, toggledSidebar } from "./note-sidebar-state";

describe("note sidebar state", () => {
  it.each([
    [null, { open: false, tab: "outline" }],
    ['{"open":true,"tab":"properties"}', { open: true, tab: "note" }],
    ['{"open":"yes","tab":"links"}', { open: false, tab: "links" }],
    ['{"tab":"other"}', { open: false, tab: "outline" }],
    ["not json", { open: false, tab: "outline" }],
  ])("%s reads as %o", (stored, state) => expect(parseSidebarState(stored)).toEqual(state));

  it("toggles by tab or as a whole", () => {
    expect(toggledSidebar({ open: true, tab: "outline" }, "outline")).toEqual({ open: false, tab: "outline" });
    expect(toggledSidebar({ open: true, tab: "outline" }, "backlinks")).toEqual({ open: true, tab: "backlinks" });
    expect(toggledSidebar({ open: false, tab: "links" }, "links")).toEqual({ open: true, tab: "links" });
    expect(toggledSidebar({ open: false, tab: "links" })).toEqual({ open: true, tab: "links" });
  });
});
