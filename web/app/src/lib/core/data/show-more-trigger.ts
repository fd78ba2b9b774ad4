import { createEffect, onCleanup } from "solid-js";
import type { CursorList } from "./cursor-list";

/** How far below the visible area the "Show more" control starts loading the next page. */
const SHOW_MORE_MARGIN = "0px 0px 1200px 0px";

/**
 * Loads the list's next page whenever `element` (the "Show more" control)
 * comes within 1200 pixels below the visible area, and again after each page
 * arrives while it is still that close. Hovering or focusing it should call
 * `list.prefetchMore`.
 */
export function createShowMoreTrigger(element: () => Element | undefined, list: CursorList<unknown>): void {
  let near = false;
  const loadIfNear = () => {
    if (near && list.hasMore() && !list.pending()) list.loadMore();
  };
  createEffect(() => {
    const target = element();
    if (!target || typeof IntersectionObserver === "undefined") return;
    const observer = new IntersectionObserver(
      (entries) => {
        near = entries[entries.length - 1]!.isIntersecting;
        loadIfNear();
      },
      { rootMargin: SHOW_MORE_MARGIN },
    );
    observer.observe(target);
    onCleanup(() => observer.disconnect());
  });
  // A page arrived: still close means load the next one.
  createEffect(() => {
    if (!list.pending()) loadIfNear();
  });
}
