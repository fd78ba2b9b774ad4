/**
 * The most recent successful value of each full query key, in a
 * least-recently-used map of at most 300 entries.
 */
const LIMIT = 300;
const values = new Map<string, unknown>();

export function rememberLastGood(key: string, value: unknown): void {
  values.delete(key);
  values.set(key, value);
  if (values.size > LIMIT) values.delete(values.keys().next().value!);
}

/** The last good value of `key`; reading it makes it the newest entry. */
export function lastGood(key: string): { value: unknown } | undefined {
  if (!values.has(key)) return undefined;
  const value = values.get(key);
  rememberLastGood(key, value);
  return { value };
}

export function forgetLastGood(): void {
  values.clear();
}
