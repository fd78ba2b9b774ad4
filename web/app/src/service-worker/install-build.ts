import { ASSETS_PREFIX, SHELL_PATH, cacheNameOf, precachedPaths, type BuildManifest } from './build-manifest';
import { fetchForCache, type Fetcher } from './fetch-for-cache';

/** Files fetched at once while installing. */
export const INSTALL_CONCURRENCY = 8;

// A path under /assets/ up to the quote, space or query that ends the attribute value.
const ASSET_REFERENCE = new RegExp(`${ASSETS_PREFIX}[^"'\\s<>?#]+`, 'g');

/** Every `/assets/` path that the entry page's text references. */
export function referencedAssets(html: string): string[] {
  const found = new Set<string>();
  for (const match of html.matchAll(ASSET_REFERENCE)) found.add(match[0]);
  return [...found];
}

/**
 * Caches the shell and every core file of the build, or nothing: any failure
 * deletes the build's cache and rejects. Files are stored as they arrive, at
 * most eight in flight, so no response body waits unread.
 */
export async function installBuild(manifest: BuildManifest, caches: CacheStorage, fetcher: Fetcher): Promise<void> {
  const shell = await fetchForCache(SHELL_PATH, fetcher);
  const html = await shell.text();
  const precached = precachedPaths(manifest);
  const assets = referencedAssets(html);
  if (assets.length === 0 || assets.some((path) => !precached.has(path)))
    throw new Error('The app shell is from another build');

  const name = cacheNameOf(manifest.build);
  const cache = await caches.open(name);
  try {
    await cache.put(SHELL_PATH, new Response(html, { status: shell.status, statusText: shell.statusText, headers: shell.headers }));
    await storeAll(manifest.core, async (path) => cache.put(path, await fetchForCache(path, fetcher)));
  } catch (error) {
    await caches.delete(name);
    throw error;
  }
}

/** Runs `store` over every path, eight at a time; stops taking new paths after the first failure and rejects with it once all in flight have settled. */
async function storeAll(paths: readonly string[], store: (path: string) => Promise<void>): Promise<void> {
  const queue = [...paths];
  let failure: { error: unknown } | undefined;
  const lane = async () => {
    for (let path = queue.shift(); path !== undefined && !failure; path = queue.shift()) {
      try {
        await store(path);
      } catch (error) {
        failure ??= { error };
      }
    }
  };
  await Promise.all(Array.from({ length: Math.min(INSTALL_CONCURRENCY, queue.length) }, lane));
  if (failure) throw failure.error;
}
