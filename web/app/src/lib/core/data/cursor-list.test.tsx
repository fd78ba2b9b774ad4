import { createSignal, For } from "solid-js";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { Page } from "../api/paging";
import { cachedRead } from "./cached-read";
import { type CursorList, createCursorList } from "./cursor-list";
import { renderInMemoryRouter } from "./memory-router-page";
import { refresh } from "./refresh";

vi.hoisted(() => vi.useFakeTimers());

type Filter = { tag: string };
const cleanups: (() => void)[] = [];
afterEach(() => {
  for (const cleanup of cleanups.splice(0)) cleanup();
});

/** Three pages per tag: a1 a2 | a3 a4 | a5, with cursors "2" and "3". */
function pagedRead(name: string, pointsBack = false) {
  const read = vi.fn(async ({ tag }: Filter, cursor: string | undefined): Promise<Page<string>> => {
    const index = Number(cursor ?? 1);
    const items = index === 3 ? [`${tag}5`] : [`${tag}${index * 2 - 1}`, `${tag}${index * 2}`];
    const nextCursor = pointsBack ? "2" : index < 3 ? String(index + 1) : null;
    return { items, nextCursor };
  });
  return { read, cached: cachedRead(name, read) };
}

async function showList(readPage: (args: Filter, cursor: string | undefined) => Promise<Page<string>>) {
  const [filter, setFilter] = createSignal<Filter>({ tag: "a" });
  let list!: CursorList<string>;
  const shown = renderInMemoryRouter({
    "/": () => {
      list = createCursorList(readPage, filter);
      return <For each={list.items()}>{(item) => <li>{item}</li>}</For>;
    },
  });
  cleanups.push(shown.unmount);
  await settle();
  return { list, setFilter, shownItems: () => [...shown.root.querySelectorAll("li")].map((li) => li.textContent) };
}

const settle = () => vi.advanceTimersByTimeAsync(10);
const cursorsRead = (read: ReturnType<typeof pagedRead>["read"]) => read.mock.calls.map(([filter, cursor]) => `${filter.tag}:${cursor ?? "first"}`);

describe("cursor lists", () => {
  it("load one page per loadMore until the last page", async () => {
    const { read, cached } = pagedRead("list:pages");
    const { list, shownItems } = await showList(cached);
    expect([shownItems(), list.hasMore()]).toEqual([["a1", "a2"], true]);
    list.loadMore();
    expect(list.pending()).toBe(true);
    list.loadMore();
    await settle();
    list.loadMore();
    await settle();
    expect([shownItems(), list.hasMore(), list.pending()]).toEqual([["a1", "a2", "a3", "a4", "a5"], false, false]);
    list.loadMore();
    await settle();
    expect(cursorsRead(read)).toEqual(["a:first", "a:2", "a:3"]);
  });

  it("start again from the first page when the arguments change", async () => {
    const { read, cached } = pagedRead("list:filter");
    const { list, setFilter, shownItems } = await showList(cached);
    list.loadMore();
    await settle();
    setFilter({ tag: "b" });
    await settle();
    expect(shownItems()).toEqual(["b1", "b2"]);
    expect(cursorsRead(read)).toEqual(["a:first", "a:2", "b:first"]);
    setFilter({ tag: "b" });
    await settle();
    expect(read).toHaveBeenCalledTimes(3);
  });

  it("prefetch the next page without showing it, so loadMore finds it cached", async () => {
    const { read, cached } = pagedRead("list:prefetch");
    const { list, shownItems } = await showList(cached);
    list.prefetchMore();
    await settle();
    expect([shownItems(), cursorsRead(read)]).toEqual([["a1", "a2"], ["a:first", "a:2"]]);
    list.loadMore();
    await settle();
    expect(shownItems()).toEqual(["a1", "a2", "a3", "a4"]);
    expect(read).toHaveBeenCalledTimes(2);
  });

  it("re-read every loaded page on a refresh of their key", async () => {
    const { read, cached } = pagedRead("list:refresh");
    const { list } = await showList(cached);
    list.loadMore();
    await settle();
    await refresh("list:refresh");
    await settle();
    expect(cursorsRead(read)).toEqual(["a:first", "a:2", "a:first", "a:2"]);
  });

  it("stop when a page points back to a cursor already followed", async () => {
    const { cached } = pagedRead("list:loop", true);
    const { list, shownItems } = await showList(cached);
    list.loadMore();
    await settle();
    expect([shownItems(), list.hasMore()]).toEqual([["a1", "a2", "a3", "a4"], false]);
  });

  it("report a later page's failure without losing the loaded items", async () => {
    const read = vi.fn(async (_: Filter, cursor: string | undefined): Promise<Page<string>> => {
      if (cursor) throw new Error("Could not reach the server.");
      return { items: ["a1"], nextCursor: "2" };
    });
    const { list, shownItems } = await showList(cachedRead("list:failure", read));
    list.loadMore();
    await settle();
    expect(shownItems()).toEqual(["a1"]);
    expect((list.error() as Error).message).toBe("Could not reach the server.");
  });
});
