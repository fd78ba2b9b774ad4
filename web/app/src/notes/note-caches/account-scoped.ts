/**
 * Caches that belong to one signed-in account. Each access checks which
 * account the page shows; when that changed (sign-out, another account),
 * every registered cache is emptied before it answers.
 */
import { onSessionEnded } from "../../lib/core/api/session-ended";
import { shownAccountId } from "../../main/session/account-change-check";

const clearers = new Set<() => void>();
let ownerAccount: string | null = null;

/** Registers a cache's clear function; call `checkAccount` before each use. */
export function registerAccountCache(clear: () => void): void {
  clearers.add(clear);
}

/** Empties every registered cache when the shown account differs from the one they were filled for. */
export function checkAccount(): void {
  const current = shownAccountId();
  if (current === ownerAccount) return;
  ownerAccount = current;
  clearAccountCaches();
}

/** Empties every registered cache now. */
export function clearAccountCaches(): void {
  for (const clear of clearers) clear();
}

// A session that ends leaves nothing of its notes behind.
onSessionEnded(clearAccountCaches);
