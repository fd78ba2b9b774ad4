/**
 * Tells whether another open page (tab or window) of this origin is alive.
 * Each page holds a Web Lock named after its own random id for as long as it
 * runs; the browser drops the lock when the page closes or crashes. Something
 * a page left in shared local storage under its id is therefore still that
 * page's own work while the lock is held, and an orphan once it is gone.
 */
const LOCK_PREFIX = "morvantile:page:";

/** This page's id, fresh for every page load. */
export const ownPageId: string = globalThis.crypto?.randomUUID?.() ?? `${Date.now()}-${Math.random()}`;

const locks = (): LockManager | undefined => (typeof navigator === "undefined" ? undefined : navigator.locks);

// Held until the page goes away: the callback's promise never settles.
locks()?.request(LOCK_PREFIX + ownPageId, () => new Promise<never>(() => undefined)).catch(() => undefined);

/** The ids of the pages open now, this one included; null where the browser cannot tell. */
export async function openPageIds(): Promise<ReadonlySet<string> | null> {
  const manager = locks();
  if (!manager?.query) return null;
  try {
    const { held = [] } = await manager.query();
    const ids = held.map((lock) => lock.name ?? "").filter((name) => name.startsWith(LOCK_PREFIX));
    return new Set(ids.map((name) => name.slice(LOCK_PREFIX.length)));
  } catch {
    return null;
  }
}
