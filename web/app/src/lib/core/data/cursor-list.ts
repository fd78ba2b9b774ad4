import { type Accessor, createMemo, createResource, createSignal, mapArray, untrack } from "solid-js";
import type { Page } from "../api/paging";

export interface CursorList<T> {
  /** Every loaded page's items, in order. */
  items: Accessor<T[]>;
  /** Whether the last loaded page has a next cursor. */
  hasMore: Accessor<boolean>;
  /** Whether a page is being read. */
  pending: Accessor<boolean>;
  /** The failure of a page after the first (the first page's failure reaches the page's error boundary). */
  error: Accessor<unknown>;
  loadMore(): void;
  prefetchMore(): void;
}

/**
 * A list read page by page through a cached page read. The first page is read
 * with no cursor, then one page per cursor that `loadMore` added; arguments
 * with a different JSON text start the list again from its first page. A
 * refresh of the read's key re-reads every loaded page.
 */
export function createCursorList<A, T>(
  readPage: (args: A, cursor: string | undefined) => Promise<Page<T>>,
  args: Accessor<A>,
): CursorList<T> {
  const identity = createMemo(() => JSON.stringify(args()));
  const [loaded, setLoaded] = createSignal<{ identity: string; cursors: string[] }>({ identity: "", cursors: [] });
  const cursors = () => (loaded().identity === identity() ? loaded().cursors : []);

  const pages = createMemo(() => {
    const current = untrack(args);
    identity();
    return mapArray(
      // null stands for the first page, read with no cursor.
      (): (string | null)[] => [null, ...cursors()],
      (cursor) => createResource(() => readPage(current, cursor ?? undefined), (page) => page)[0],
    );
  });
  const resources = createMemo(() => pages()());
  const settled = (page: ReturnType<typeof resources>[number]) => page.state === "ready" || page.state === "refreshing";
  const lastPage = () => {
    const all = resources();
    const last = all[all.length - 1]!;
    return settled(last) ? last.latest : undefined;
  };
  const pending = () => resources().some((page) => page.loading);
  const nextCursor = () => {
    const next = lastPage()?.nextCursor;
    // A cursor already followed would show the same page again.
    return next && !cursors().includes(next) ? next : undefined;
  };

  return {
    items: () =>
      resources().flatMap((page, index) => (index === 0 ? (page.latest?.items ?? []) : settled(page) ? page.latest!.items : [])),
    hasMore: () => nextCursor() !== undefined || (pending() && resources().length > 1),
    pending,
    error: () => resources().slice(1).find((page) => page.state === "errored")?.error,
    loadMore() {
      const next = untrack(nextCursor);
      if (untrack(pending) || next === undefined) return;
      setLoaded({ identity: untrack(identity), cursors: [...untrack(cursors), next] });
    },
    prefetchMore() {
      const next = untrack(nextCursor);
      if (untrack(pending) || next === undefined) return;
      untrack(() => readPage(args(), next)).catch(() => undefined);
    },
  };
}
