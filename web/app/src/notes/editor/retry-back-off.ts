const BACK_OFF_MS = [1000, 2000, 4000, 8000, 15_000, 30_000];

/** How long to wait before attempt number `retries` + 1 after `retries` consecutive failures. */
export const retryDelay = (retries: number) => BACK_OFF_MS[Math.min(Math.max(retries, 1), BACK_OFF_MS.length) - 1]!;
