import { createRoot, createSignal } from "solid-js";
import { afterEach, expect, it, vi } from "vitest";
import type { CursorList } from "./cursor-list";
import { createShowMoreTrigger } from "./show-more-trigger";

/** An IntersectionObserver the test moves by hand. */
class FakeObserver {
  static last: FakeObserver | undefined;
  readonly targets: Element[] = [];
  disconnected = false;
  constructor(
    readonly callback: IntersectionObserverCallback,
    readonly options: IntersectionObserverInit,
  ) {
    FakeObserver.last = this;
  }
  observe(target: Element) {
    this.targets.push(target);
  }
  disconnect() {
    this.disconnected = true;
  }
  report(isIntersecting: boolean) {
    this.callback([{ isIntersecting } as IntersectionObserverEntry], this as unknown as IntersectionObserver);
  }
}

afterEach(() => {
  FakeObserver.last = undefined;
});

function fakeList() {
  const [pending, setPending] = createSignal(false);
  const [hasMore, setHasMore] = createSignal(true);
  const loadMore = vi.fn(() => setPending(true));
  const list = { items: () => [], hasMore, pending, error: () => undefined, loadMore, prefetchMore: vi.fn() } satisfies CursorList<unknown>;
  return { list, loadMore, setPending, setHasMore };
}

it("loads when the control nears the viewport, and again after each page while still near", () => {
  vi.stubGlobal("IntersectionObserver", FakeObserver);
  const { list, loadMore, setPending, setHasMore } = fakeList();
  const button = document.createElement("button");
  const dispose = createRoot((dispose) => {
    createShowMoreTrigger(() => button, list);
    return dispose;
  });
  {
    const observer = FakeObserver.last!;
    expect([observer.targets, observer.options.rootMargin]).toEqual([[button], "0px 0px 1200px 0px"]);

    observer.report(false);
    expect(loadMore).not.toHaveBeenCalled();
    observer.report(true);
    expect(loadMore).toHaveBeenCalledTimes(1);
    observer.report(true);
    expect(loadMore).toHaveBeenCalledTimes(1);

    setPending(false);
    expect(loadMore).toHaveBeenCalledTimes(2);

    observer.report(false);
    setPending(false);
    expect(loadMore).toHaveBeenCalledTimes(2);

    observer.report(true);
    expect(loadMore).toHaveBeenCalledTimes(3);
    setHasMore(false);
    setPending(false);
    expect(loadMore).toHaveBeenCalledTimes(3);

    dispose();
    expect(observer.disconnected).toBe(true);
  }
});
