/**
 * Caches that belong to one signed-in account. Each access checks which
 * account the page shows; when that changed (sign-out, another account),
 * every registered cache is emptied before it answers. The session tells
 * which account is shown (`showAccount`), so this module needs nothing of it.
 */
import { onSessionEnded } from "../api/session-ended";

const clearers = new Set<() => void>();
let shownAccount: string | null = null;
let ownerAccount: string | null = null;

/** The account the page shows now, or null for nobody. */
export function showAccount(id: string | null): void {
  shownAccount = id;
}

/** Registers a cache's clear function; call `checkAccount` before each use. */
export function registerAccountCache(clear: () => void): void {
  clearers.add(clear);
}

/** Empties every registered cache when the shown account differs from the one they were filled for. */
export function checkAccount(): void {
  if (shownAccount === ownerAccount) return;
  ownerAccount = shownAccount;
  clearAccountCaches();
}

/** Empties every registered cache now. */
export function clearAccountCaches(): void {
  for (const clear of clearers) clear();
}

// A session that ends leaves nothing of its account behind.
onSessionEnded(clearAccountCaches);
