import { describe, expect, it, vi } from "vitest";
import type { Page, PageParams } from "./paging";
import { capItems, readWholeList } from "./whole-list";

function pages(map: Record<string, Page<number>>) {
  return vi.fn(async ({ cursor }: PageParams) => map[cursor ?? ""]!);
}

describe("readWholeList", () => {
  it("follows cursors in pages of 100 and concatenates the items", async () => {
    const read = pages({ "": { items: [1, 2], nextCursor: "c2" }, c2: { items: [3], nextCursor: "c3" }, c3: { items: [], nextCursor: null } });
    await expect(readWholeList(read)).resolves.toEqual([1, 2, 3]);
    expect(read.mock.calls.map(([params]) => params)).toEqual([{ limit: 100 }, { limit: 100, cursor: "c2" }, { limit: 100, cursor: "c3" }]);
  });

  it("fails when a page points back to its own cursor", async () => {
    const read = pages({ "": { items: [1], nextCursor: "c2" }, c2: { items: [2], nextCursor: "c2" } });
    await expect(readWholeList(read)).rejects.toThrow("A page points back to itself");
    expect(read).toHaveBeenCalledTimes(2);
  });

  it("reads 100 pages but fails before a 101st", async () => {
    const endless = (last: number) => vi.fn(async ({ cursor }: PageParams) => {
      const n = Number(cursor ?? 0) + 1;
      return { items: [n], nextCursor: n === last ? null : String(n) };
    });
    await expect(readWholeList(endless(100))).resolves.toHaveLength(100);
    const tooLong = endless(101);
    await expect(readWholeList(tooLong)).rejects.toThrow("The list has more than 100 pages");
    expect(tooLong).toHaveBeenCalledTimes(100);
  });
});

describe("capItems", () => {
  it("passes lists within the cap and names the count beyond it", () => {
    expect(capItems([1, 2], 2, "files")).toEqual([1, 2]);
    expect(() => capItems([1, 2, 3], 2, "files")).toThrow("Too many files to show at once (3, at most 2).");
  });
});
