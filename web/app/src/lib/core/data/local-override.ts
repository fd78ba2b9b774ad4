import { type Accessor, createComputed, createSignal, type Setter } from "solid-js";

/**
 * A value that follows `source` and can be written locally, for optimistic
 * steps: a local write shows at once and lasts until `source` changes (the
 * refreshed read arrives).
 */
export function createLocalOverride<T>(source: Accessor<T>): [Accessor<T>, Setter<T>] {
  const [value, setValue] = createSignal<T>(undefined as T);
  createComputed(() => {
    const next = source();
    setValue(() => next);
  });
  return [value, setValue];
}
