/**
 * The service worker of a browser tab: caches each build's files together,
 * answers navigations with the cached entry page, keeps older builds' files
 * for windows still running them, and leaves the API to the network.
 */
import manifest from 'virtual:morvantile-build-manifest';
import { cacheNameOf, precachedPaths } from './build-manifest';
import { cachesToPrune } from './build-caches';
import { fetchRule } from './fetch-rule';
import { installBuild } from './install-build';
import { precacheDeferred } from './precache-deferred';
import { respondWithFile, respondWithShell } from './respond';
import type { ServiceWorkerScope } from './worker-scope';

const scope = globalThis as unknown as ServiceWorkerScope;
const ownCache = cacheNameOf(manifest.build);
const precached = precachedPaths(manifest);
const fetcher = (input: string, init?: RequestInit) => scope.fetch(input, init);
const network = (request: Request) => scope.fetch(request);

// A new version waits: it takes over only when the page asks or no window runs the old one.
scope.addEventListener('install', (event) => {
  event.waitUntil(installBuild(manifest, scope.caches, fetcher).catch((error: unknown) => {
    console.warn(`Build ${manifest.build} was not installed: ${error instanceof Error ? error.message : String(error)}`);
    throw error;
  }));
});

scope.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    const names = await scope.caches.keys().catch(() => [] as string[]);
    await Promise.all(cachesToPrune(names, ownCache).map((name) => scope.caches.delete(name).catch(() => false)));
    await scope.clients.claim();
  })());
});

scope.addEventListener('message', (event) => {
  const type = (event.data as { type?: unknown } | null)?.type;
  if (type === 'skip-waiting') event.waitUntil(scope.skipWaiting());
  else if (type === 'precache-deferred') event.waitUntil(precacheDeferred(manifest, scope.caches, fetcher));
});

scope.addEventListener('fetch', (event) => {
  const request = event.request;
  const rule = fetchRule(request, scope.location.origin, precached);
  if (rule.kind === 'shell') event.respondWith(respondWithShell(request, scope.caches, ownCache, network));
  else if (rule.kind === 'file')
    event.respondWith(respondWithFile(request, rule, scope.caches, ownCache, network, (work) => event.waitUntil(work)));
});
