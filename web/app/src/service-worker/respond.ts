import { ASSETS_PREFIX, SHELL_PATH } from './build-manifest';
import { lookupOrder } from './build-caches';

export type NetworkFetch = (request: Request) => Promise<Response>;

/**
 * The first answer for `path` in this build's cache or the kept older ones,
 * newest first. `caches.match` with a cache name never creates a cache, so a
 * cache pruned meanwhile stays gone.
 */
async function cachedAnswer(caches: CacheStorage, ownCache: string, path: string): Promise<Response | undefined> {
  for (const cacheName of lookupOrder(await caches.keys(), ownCache)) {
    const found = await caches.match(path, { cacheName, ignoreVary: true });
    if (found) return found;
  }
  return undefined;
}

/** A navigation inside the application: the cached entry page, else the network. */
export async function respondWithShell(request: Request, caches: CacheStorage, ownCache: string, network: NetworkFetch): Promise<Response> {
  return (await cachedAnswer(caches, ownCache, SHELL_PATH)) ?? network(request);
}

/**
 * A build file: from the caches, else the network. An HTML answer for an
 * `/assets/` path means the file is gone from the host; a plain 404 lets the
 * page's chunk loader notice. A network answer for a precached path is kept
 * in this build's cache when possible (`keepAlive` carries that work), and a
 * failure to keep it never fails the response.
 */
export async function respondWithFile(
  request: Request,
  file: { path: string; precached: boolean },
  caches: CacheStorage,
  ownCache: string,
  network: NetworkFetch,
  keepAlive: (work: Promise<unknown>) => void,
): Promise<Response> {
  const cached = await cachedAnswer(caches, ownCache, file.path);
  if (cached) return cached;
  const response = await network(request);
  const type = response.headers.get('Content-Type') ?? '';
  if (file.path.startsWith(ASSETS_PREFIX) && type.toLowerCase().startsWith('text/html'))
    return new Response('Not found', { status: 404, statusText: 'Not Found', headers: { 'Content-Type': 'text/plain; charset=utf-8' } });
  if (file.precached && response.status === 200) {
    const copy = response.clone();
    keepAlive(
      caches.has(ownCache)
        .then(async (present) => { if (present) await (await caches.open(ownCache)).put(file.path, copy); })
        .catch(() => undefined),
    );
  }
  return response;
}
