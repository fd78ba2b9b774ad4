import { createAsync } from "@solidjs/router";
import { afterEach, describe, expect, it, vi } from "vitest";
import { ApiRequestError } from "../api/api-request-error";
import { cachedRead } from "./cached-read";
import { renderInMemoryRouter } from "./memory-router-page";
import { mutation } from "./mutation";
import { refresh } from "./refresh";
import { onRefreshProblem, type RefreshProblem } from "./refresh-problems";

const unavailable = () => new ApiRequestError({ code: "unavailable", message: "Down for a moment", status: 503 });
const notFound = () => new ApiRequestError({ code: "not_found", message: "Gone", status: 404 });

// The router's cache sweep starts when its module loads: the fake clock must be there first, for the whole file.
vi.hoisted(() => vi.useFakeTimers());

const cleanups: (() => void)[] = [];
afterEach(() => {
  for (const cleanup of cleanups.splice(0)) cleanup();
});

/** Shows pages in a memory router; each page sets up its reads and gives what it shows. */
function showPages(pages: Record<string, () => () => unknown>, start = "/") {
  const shown = renderInMemoryRouter(
    Object.fromEntries(
      Object.entries(pages).map(([path, page]) => [
        path,
        () => {
          const value = page();
          return <p>{String(value())}</p>;
        },
      ]),
    ),
    start,
  );
  cleanups.push(shown.unmount);
  return shown.history;
}

function counted<A extends unknown[]>(name: string, value: (...args: A) => unknown = () => name) {
  const read = vi.fn(async (...args: A) => value(...args));
  return { read, cached: cachedRead(name, read) };
}

describe("cached reads", () => {
  it("build the full key from the name and the arguments with members in name order", () => {
    const { cached } = counted("notes:tree");
    expect(cached.key).toBe("notes:tree");
    expect(cached.keyFor({ parent: "p", depth: 2 })).toBe('notes:tree[{"depth":2,"parent":"p"}]');
    expect(cached.keyFor({ depth: 2, parent: "p" })).toBe(cached.keyFor({ parent: "p", depth: 2 }));
  });

  it("share one request for equal arguments within 5 seconds, and read again after", async () => {
    const { read, cached } = counted("share:a", (args: { a: number; b: number }) => args.a + args.b);
    const first = cached({ a: 1, b: 2 });
    const second = cached({ b: 2, a: 1 });
    await expect(Promise.all([first, second])).resolves.toEqual([3, 3]);
    expect(read).toHaveBeenCalledTimes(1);
    vi.advanceTimersByTime(4999);
    await cached({ a: 1, b: 2 });
    expect(read).toHaveBeenCalledTimes(1);
    vi.advanceTimersByTime(2);
    await cached({ a: 1, b: 2 });
    expect(read).toHaveBeenCalledTimes(2);
    await cached({ a: 9, b: 2 });
    expect(read).toHaveBeenCalledTimes(3);
  });

  it("reuse an entry while a page shows it, on back and forward, until evicted", async () => {
    const { read, cached } = counted("share:shown");
    const history = showPages({ "/": () => createAsync(() => cached()), "/other": () => () => "other" });
    await vi.advanceTimersByTimeAsync(10);
    expect(read).toHaveBeenCalledTimes(1);

    // Shown: reused however old.
    await vi.advanceTimersByTimeAsync(60_000);
    await cached();
    expect(read).toHaveBeenCalledTimes(1);

    // Not shown any more, but a back move reuses it.
    history.set({ value: "/other" });
    await vi.advanceTimersByTimeAsync(60_000);
    history.back();
    await vi.advanceTimersByTimeAsync(10);
    expect(read).toHaveBeenCalledTimes(1);

    // Left alone past 180 seconds, the 300-second sweep drops it: back reads again.
    history.set({ value: "/other" });
    await vi.advanceTimersByTimeAsync(300_000);
    history.back();
    await vi.advanceTimersByTimeAsync(10);
    expect(read).toHaveBeenCalledTimes(2);
  });
});

describe("refreshing", () => {
  it("matches names by prefix: notes:tree refreshes every tree read and not notes:trash", async () => {
    const tree = counted("notes:tree", (folder: string) => folder);
    const trash = counted("notes:trash");
    showPages({
      "/": () => {
        const shown = [createAsync(() => tree.cached("a")), createAsync(() => tree.cached("b")), createAsync(() => trash.cached())];
        return () => shown.map((read) => read()).join();
      },
    });
    await vi.advanceTimersByTimeAsync(10);
    expect([tree.read.mock.calls.length, trash.read.mock.calls.length]).toEqual([2, 1]);
    await refresh("notes:tree");
    await vi.advanceTimersByTimeAsync(10);
    expect(tree.read.mock.calls.map(([folder]) => folder)).toEqual(["a", "b", "a", "b"]);
    expect(trash.read).toHaveBeenCalledTimes(1);
  });

  it.each<[string, (result: string, args: [string]) => string | readonly string[], number, number]>([
    ["a named key", () => "goals:list:a named key", 2, 1],
    ["everything", () => "*", 2, 2],
    ["nothing", () => [], 1, 1],
  ])("a mutation whose rule answers %s refreshes those reads after the write", async (_, rule, goalReads, scheduleReads) => {
    const goals = counted(`goals:list:${_}`);
    const schedule = counted(`schedule:week:${_}`);
    showPages({
      "/": () => {
        const shown = [createAsync(() => goals.cached()), createAsync(() => schedule.cached())];
        return () => shown.map((read) => read()).join();
      },
    });
    await vi.advanceTimersByTimeAsync(10);
    const save = mutation(async (name: string) => `saved ${name}`, rule);
    await expect(save("x")).resolves.toBe("saved x");
    await vi.advanceTimersByTimeAsync(10);
    expect([goals.read.mock.calls.length, schedule.read.mock.calls.length]).toEqual([goalReads, scheduleReads]);
  });

  it("a failed mutation refreshes nothing and throws to the caller", async () => {
    const goals = counted("goals:detail");
    showPages({ "/": () => createAsync(() => goals.cached()) });
    await vi.advanceTimersByTimeAsync(10);
    const save = mutation(async () => {
      throw notFound();
    }, "*");
    await expect(save()).rejects.toMatchObject({ code: "not_found" });
    await vi.advanceTimersByTimeAsync(10);
    expect(goals.read).toHaveBeenCalledTimes(1);
  });

  it("the optimistic step runs first, synchronously, with the same arguments", async () => {
    const order: string[] = [];
    const save = mutation(async (title: string) => {
      order.push(`write ${title}`);
      return title;
    }, []);
    const pending = save.optimistic((title) => order.push(`step ${title}`))("t");
    order.push("returned");
    await pending;
    expect(order).toEqual(["step t", "write t", "returned"]);
  });
});

describe("the last-good fallback", () => {
  function failingAfterSuccess(name: string, failure: () => Error) {
    let fail = false;
    const { read, cached } = counted(name, (id: string) => {
      if (fail) throw failure();
      return `value of ${id}`;
    });
    return { read, cached, startFailing: () => (fail = true) };
  }

  it("a 503 after a success shows the earlier value and one refresh problem; retrying re-reads", async () => {
    const problems: RefreshProblem[] = [];
    cleanups.push(onRefreshProblem((problem) => problems.push(problem)));
    const chats = failingAfterSuccess("chats:chat", unavailable);
    await expect(chats.cached("c1")).resolves.toBe("value of c1");
    chats.startFailing();
    vi.advanceTimersByTime(6000);
    await expect(chats.cached("c1")).resolves.toBe("value of c1");
    expect(problems.map((p) => [p.key, (p.error as ApiRequestError).status])).toEqual([['chats:chat["c1"]', 503]]);
    await problems[0]!.retry();
    await expect(chats.cached("c1")).resolves.toBe("value of c1");
    expect(chats.read).toHaveBeenCalledTimes(3);
  });

  it.each([
    ["a 404 even with an earlier value", notFound, true],
    ["a 503 without an earlier value", unavailable, false],
  ])("does not cover %s", async (_, failure, succeedFirst) => {
    const problems: RefreshProblem[] = [];
    cleanups.push(onRefreshProblem((problem) => problems.push(problem)));
    const read = failingAfterSuccess(`fallback:${failure.name}:${succeedFirst}`, failure);
    if (succeedFirst) await read.cached("x");
    read.startFailing();
    vi.advanceTimersByTime(6000);
    await expect(read.cached("x")).rejects.toBeInstanceOf(ApiRequestError);
    expect(problems).toEqual([]);
  });
});
