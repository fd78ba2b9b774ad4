import type { Page } from "../api/paging";

export interface FolderParams {
  folderId: string | null;
}

export interface ExpandedFolder<T> {
  folderId: string | null;
  page: Page<T>;
}

const FRESH_MS = 120_000;

/** The JSON text of `params` with `folderId` set to `folderId` and members sorted by name. */
function keyOf(params: object, folderId: string | null): string {
  const members: Record<string, unknown> = { ...params, folderId };
  return JSON.stringify(Object.fromEntries(Object.keys(members).sort().map((name) => [name, members[name]])));
}

/**
 * Folder listings that can open a folder together with its open sub-folders
 * in one request. Pages of other folders that such an expansion brings are
 * kept for 120 seconds and used once, by that folder's next first-page read.
 */
export function createExpansionCache<P extends FolderParams, T>(
  readPage: (params: P, cursor?: string) => Promise<Page<T>>,
  expand: (params: P) => Promise<readonly ExpandedFolder<T>[]>,
  reExpand: (params: P) => boolean,
) {
  const waiting = new Map<string, { page: Page<T>; at: number }>();
  const expanded = new Set<string>();
  const inFlight = new Set<Promise<unknown>>();

  const fresh = (key: string) => {
    const entry = waiting.get(key);
    if (entry && Date.now() - entry.at <= FRESH_MS) return entry;
    waiting.delete(key);
    return undefined;
  };

  function startExpansion(params: P, keepOwn: boolean): Promise<Page<T>> {
    const own = keyOf(params, params.folderId);
    const request = expand(params).then((folders) => {
      const at = Date.now();
      for (const folder of folders) {
        const key = keyOf(params, folder.folderId);
        expanded.add(key);
        if (key !== own || keepOwn) waiting.set(key, { page: folder.page, at });
      }
      const asked = folders.find((folder) => folder.folderId === params.folderId);
      if (!asked) throw new Error("The expanded listing did not include the folder asked for");
      return asked.page;
    });
    inFlight.add(request);
    void request.then(
      () => inFlight.delete(request),
      () => inFlight.delete(request),
    );
    return request;
  }

  return {
    async read(params: P, cursor?: string): Promise<Page<T>> {
      if (cursor !== undefined) return readPage(params, cursor);
      await Promise.allSettled([...inFlight]);
      const key = keyOf(params, params.folderId);
      const entry = fresh(key);
      if (entry) {
        waiting.delete(key);
        return entry.page;
      }
      if (expanded.has(key) && !reExpand(params)) return readPage(params);
      return startExpansion(params, false);
    },

    /** Starts an expansion for the folder unless one is in flight or its page already waits. */
    prefetch(params: P): void {
      if (inFlight.size > 0 || fresh(keyOf(params, params.folderId))) return;
      startExpansion(params, true).catch(() => undefined);
    },

    /** Whether a fresh page waits for the folder. */
    arrived(params: P): boolean {
      return fresh(keyOf(params, params.folderId)) !== undefined;
    },

    /** Forgets every waiting page; every write to the tree calls it. */
    clear(): void {
      waiting.clear();
    },
  };
}
