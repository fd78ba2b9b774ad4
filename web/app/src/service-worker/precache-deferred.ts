import { cacheNameOf, type BuildManifest } from './build-manifest';
import { fetchForCache, type Fetcher } from './fetch-for-cache';

/**
 * Stores each deferred file that this build's cache lacks, one after
 * another. A file that fails is skipped; it is fetched on first use instead.
 */
export async function precacheDeferred(manifest: BuildManifest, caches: CacheStorage, fetcher: Fetcher): Promise<void> {
  const name = cacheNameOf(manifest.build);
  if (!(await caches.has(name))) return;
  const cache = await caches.open(name);
  for (const path of manifest.deferred) {
    try {
      if (await cache.match(path)) continue;
      await cache.put(path, await fetchForCache(path, fetcher));
    } catch {
      // Left for the first request that needs it.
    }
  }
}
