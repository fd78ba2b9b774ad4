import { refresh } from "./refresh";

/** What a write refreshes: a key name, a list of names, `*`, or a function of the result and arguments. */
export type RefreshRule<A extends unknown[], R> =
  | string
  | readonly string[]
  | ((result: R, args: A) => string | readonly string[]);

/** Told of every write as it starts, with its arguments and its outcome. */
export type MutationObserver<A extends unknown[], R> = (args: A, outcome: Promise<R>) => void;

export interface Mutation<A extends unknown[], R> {
  (...args: A): Promise<R>;
  /** The same write, running `step` with the same arguments first, synchronously. */
  optimistic(step: (...args: A) => void): (...args: A) => Promise<R>;
  observe(observer: MutationObserver<A, R>): () => void;
}

/**
 * A write that refreshes the keys its rule names after it succeeds. A failed
 * write throws to the caller and refreshes nothing.
 */
export function mutation<A extends unknown[], R>(write: (...args: A) => Promise<R>, rule: RefreshRule<A, R>): Mutation<A, R> {
  const observers = new Set<MutationObserver<A, R>>();
  const run = (...args: A): Promise<R> => {
    const outcome = (async () => {
      const result = await write(...args);
      const names = typeof rule === "function" ? rule(result, args) : rule;
      const list = typeof names === "string" ? [names] : names;
      if (list.length > 0) void refresh(list, true);
      return result;
    })();
    for (const observer of [...observers]) observer(args, outcome);
    return outcome;
  };
  return Object.assign(run, {
    optimistic: (step: (...args: A) => void) => (...args: A) => {
      step(...args);
      return run(...args);
    },
    observe(observer: MutationObserver<A, R>) {
      observers.add(observer);
      return () => observers.delete(observer);
    },
  });
}
