import { revalidate } from "@solidjs/router";

/** Names that refresh every cached read. */
const EVERYTHING = "*";

/**
 * Makes the pages that show reads whose full key begins with one of `names`
 * read again; forced, those entries are refetched rather than reused. No names,
 * or `*` among them, means every entry.
 */
export function refresh(names?: string | readonly string[], force = true): Promise<void> {
  const list = names === undefined ? [] : typeof names === "string" ? [names] : [...names];
  return revalidate(list.length === 0 || list.includes(EVERYTHING) ? undefined : list, force);
}
