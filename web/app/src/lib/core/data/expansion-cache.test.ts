import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { Page } from "../api/paging";
import { createExpansionCache, type ExpandedFolder } from "./expansion-cache";

type Params = { folderId: string | null; sort?: string };
const page = (label: string): Page<string> => ({ items: [label], nextCursor: null });

function setup(options: { reExpand?: boolean; answer?: (params: Params) => ExpandedFolder<string>[] } = {}) {
  const readPage = vi.fn(async (params: Params, cursor?: string) => page(`direct ${params.folderId}${cursor ? ` ${cursor}` : ""}`));
  const expand = vi.fn(
    async (params: Params) =>
      options.answer?.(params) ?? [
        { folderId: params.folderId, page: page(`expanded ${params.folderId}`) },
        { folderId: "child", page: page("expanded child") },
      ],
  );
  const cache = createExpansionCache(readPage, expand, () => options.reExpand ?? false);
  return { readPage, expand, cache };
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe("expansion cache", () => {
  it("expands the first read, serves an open sub-folder once from it, then reads directly", async () => {
    const { cache, expand, readPage } = setup();
    await expect(cache.read({ folderId: "root", sort: "name" })).resolves.toEqual(page("expanded root"));
    expect(cache.arrived({ sort: "name", folderId: "child" })).toBe(true);
    await expect(cache.read({ sort: "name", folderId: "child" })).resolves.toEqual(page("expanded child"));
    expect(cache.arrived({ folderId: "child", sort: "name" })).toBe(false);
    await expect(cache.read({ folderId: "child", sort: "name" })).resolves.toEqual(page("direct child"));
    await expect(cache.read({ folderId: "root", sort: "name" })).resolves.toEqual(page("direct root"));
    expect(expand).toHaveBeenCalledOnce();
    expect(readPage).toHaveBeenCalledTimes(2);
  });

  it("keeps pages apart by the other parameters", async () => {
    const { cache } = setup();
    await cache.read({ folderId: "root", sort: "name" });
    expect(cache.arrived({ folderId: "child", sort: "date" })).toBe(false);
  });

  it("re-expands an expanded folder when the rule says so", async () => {
    const { cache, expand } = setup({ reExpand: true });
    await cache.read({ folderId: "root" });
    await cache.read({ folderId: "root" });
    expect(expand).toHaveBeenCalledTimes(2);
  });

  it("reads a later page directly by its cursor", async () => {
    const { cache, expand } = setup();
    await expect(cache.read({ folderId: "root" }, "c2")).resolves.toEqual(page("direct root c2"));
    expect(expand).not.toHaveBeenCalled();
  });

  it("lets waiting pages expire after 120 seconds and forgets them on clear", async () => {
    const { cache } = setup();
    await cache.read({ folderId: "root" });
    vi.advanceTimersByTime(120_001);
    expect(cache.arrived({ folderId: "child" })).toBe(false);
    await expect(cache.read({ folderId: "child" })).resolves.toEqual(page("direct child"));

    const second = setup();
    await second.cache.read({ folderId: "root" });
    second.cache.clear();
    await expect(second.cache.read({ folderId: "child" })).resolves.toEqual(page("direct child"));
  });

  it("a read waits for the expansion in flight and takes the page it brings", async () => {
    const { cache, expand, readPage } = setup();
    cache.prefetch({ folderId: "root" });
    cache.prefetch({ folderId: "root" });
    const [root, child] = await Promise.all([cache.read({ folderId: "root" }), cache.read({ folderId: "child" })]);
    expect([root, child]).toEqual([page("expanded root"), page("expanded child")]);
    expect(expand).toHaveBeenCalledOnce();
    expect(readPage).not.toHaveBeenCalled();
  });

  it("fails when the expansion misses the folder asked for", async () => {
    const { cache } = setup({ answer: () => [{ folderId: "other", page: page("x") }] });
    await expect(cache.read({ folderId: "root" })).rejects.toThrow("The expanded listing did not include the folder asked for");
  });
});
