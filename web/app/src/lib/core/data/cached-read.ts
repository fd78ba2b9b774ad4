import { query } from "@solidjs/router";
import { isRetryable } from "../api/retryable";
import { onSessionEnded } from "../api/session-ended";
import { forgetLastGood, lastGood, rememberLastGood } from "./last-good-store";
import { refresh } from "./refresh";
import { reportRefreshProblem } from "./refresh-problems";

/**
 * A cached read under the query key `name` (area:thing), on the router's query
 * cache: calls with equal arguments share one promise; an entry is reused
 * while a page shows it, on back and forward moves, and for 5 seconds after it
 * was fetched; entries nobody shows are dropped after 180 seconds.
 *
 * A retryable failure of a read that succeeded before answers the last good
 * value instead and is reported as a refresh problem with a retry action.
 * The result exposes `key` (the name) and `keyFor(...args)` (the full key).
 */
export function cachedRead<A extends unknown[], T>(name: string, read: (...args: A) => Promise<T>) {
  const cached = query(async (...args: A): Promise<T> => {
    const key = cached.keyFor(...args);
    try {
      const value = await read(...args);
      rememberLastGood(key, value);
      return value;
    } catch (error) {
      const fallback = isRetryable(error) ? lastGood(key) : undefined;
      if (!fallback) throw error;
      reportRefreshProblem({ key, error, retry: () => refresh(key) });
      return fallback.value as T;
    }
  }, name);
  return cached;
}

// Nothing read for this session survives its end.
onSessionEnded(() => {
  query.clear();
  forgetLastGood();
});
