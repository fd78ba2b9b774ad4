import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { createLinkResolver, type ResolvedNote } from "./link-resolver";

const id = (n: number) => `00000000-0000-4000-8000-${String(n).padStart(12, "0")}`;

describe("link resolver", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it("batches new ids after 60 ms in chunks of 200 and marks the ids left out as missing", async () => {
    const asked: string[][] = [];
    const resolver = createLinkResolver(async (ids) => {
      asked.push(ids);
      return ids.filter((x) => x !== id(1)).map((x): ResolvedNote => ({ id: x.toUpperCase(), title: `T ${x.slice(-3)}`, trashed: x === id(2) }));
    });
    const told = vi.fn();
    resolver.subscribe(told);
    resolver.request(Array.from({ length: 250 }, (_, n) => id(n)));
    resolver.request([id(0).toUpperCase()]);
    await vi.advanceTimersByTimeAsync(59);
    expect(asked).toHaveLength(0);
    await vi.advanceTimersByTimeAsync(1);
    expect(asked.map((chunk) => chunk.length)).toEqual([200, 50]);
    expect(told).toHaveBeenCalledTimes(2);
    expect(resolver.get(id(1))).toEqual({ state: "missing", title: "" });
    expect(resolver.get(id(2))?.state).toBe("trashed");
    expect(resolver.get(id(3).toUpperCase())).toEqual({ state: "live", title: "T 003" });

    resolver.request([id(3)]);
    await vi.advanceTimersByTimeAsync(100);
    expect(asked).toHaveLength(2);
  });

  it("invalidating asks again, ignores older answers and keeps old values meanwhile", async () => {
    let trashed = false;
    const pending: (() => void)[] = [];
    const resolver = createLinkResolver((ids) => new Promise((done) => {
      const answer = ids.map((x) => ({ id: x, title: "Plan", trashed }));
      pending.push(() => done(answer));
    }));
    resolver.request([id(7)]);
    await vi.advanceTimersByTimeAsync(60);
    pending.shift()!();
    await vi.advanceTimersByTimeAsync(0);
    expect(resolver.get(id(7))?.state).toBe("live");

    resolver.request([id(8)]);
    await vi.advanceTimersByTimeAsync(60);
    trashed = true;
    resolver.invalidate();
    await vi.advanceTimersByTimeAsync(60);
    expect(resolver.get(id(7))?.state).toBe("live");
    pending.shift()!(); // the older round's answer for id 8
    await vi.advanceTimersByTimeAsync(0);
    expect(resolver.get(id(8))).toBeUndefined();
    pending.shift()!();
    await vi.advanceTimersByTimeAsync(0);
    expect(resolver.get(id(7))?.state).toBe("trashed");
    expect(resolver.get(id(8))?.state).toBe("trashed");
  });

  it("drops a failed chunk silently and asks again later", async () => {
    let fail = true;
    const resolver = createLinkResolver(async (ids) => {
      if (fail) throw new Error("offline");
      return ids.map((x) => ({ id: x, title: "Back", trashed: false }));
    });
    resolver.request([id(9)]);
    await vi.advanceTimersByTimeAsync(60);
    expect(resolver.get(id(9))).toBeUndefined();
    fail = false;
    resolver.request([id(9)]);
    await vi.advanceTimersByTimeAsync(60);
    expect(resolver.get(id(9))?.title).toBe("Back");
  });
});
