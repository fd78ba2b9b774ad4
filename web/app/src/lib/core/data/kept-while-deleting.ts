import { type Accessor, createMemo, createSignal, onCleanup } from "solid-js";
import type { Mutation } from "./mutation";

/**
 * An item reader that keeps giving the last item while a delete of it is in
 * flight or has succeeded, so a page leaving after deleting its own subject
 * does not flash "not found". A failed delete switches back.
 */
export function createKeptWhileDeleting<T, A extends unknown[], R>(
  item: Accessor<T | undefined>,
  remove: Mutation<A, R>,
  matches: (...args: A) => boolean,
): Accessor<T | undefined> {
  const [deleting, setDeleting] = createSignal(false);
  onCleanup(
    remove.observe((args, outcome) => {
      if (!matches(...args)) return;
      setDeleting(true);
      outcome.then(
        () => undefined,
        () => setDeleting(false),
      );
    }),
  );
  let last: T | undefined;
  return createMemo(() => {
    const current = item();
    if (current !== undefined && current !== null) {
      last = current;
      return current;
    }
    return deleting() ? last : current;
  });
}
