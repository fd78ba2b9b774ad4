import { describe, expect, it } from 'vitest';
import type { BuildManifest } from './build-manifest';
import { installBuild, referencedAssets } from './install-build';
import { MemoryCacheStorage } from './memory-cache-storage';
import { precacheDeferred } from './precache-deferred';

type Served = Record<string, { status?: number; type?: string; body?: string }>;

const core = Array.from({ length: 20 }, (_, i) => `/assets/chunk-${i}.js`);
const manifest: BuildManifest = {
  build: '0123456789abcdef',
  core: ['/assets/start.js', '/assets/start.css', ...core],
  deferred: ['/assets/graph.wasm', '/assets/graph-worker.wasm'],
  onDemand: ['/assets/katex.woff'],
};
const shell = '<link rel="stylesheet" href="/assets/start.css"><script type="module" src="/assets/start.js"></script>';

/** A host that serves `files` (JavaScript unless a type is given) and the entry page for everything else, as static hosts do. */
function host(files: Served) {
  const requests: string[] = [];
  let inFlight = 0;
  let mostInFlight = 0;
  const fetcher = async (path: string, init?: RequestInit) => {
    requests.push(`${path} ${init?.cache}`);
    inFlight += 1;
    mostInFlight = Math.max(mostInFlight, inFlight);
    await new Promise((settle) => setTimeout(settle, 1));
    inFlight -= 1;
    const file = files[path] ?? { type: 'text/html; charset=utf-8', body: shell };
    return new Response(file.body ?? path, { status: file.status ?? 200, headers: { 'Content-Type': file.type ?? 'text/javascript' } });
  };
  return { fetcher, requests, mostInFlight: () => mostInFlight };
}

const wholeBuild = (): Served => ({
  '/': { type: 'text/html; charset=utf-8', body: shell },
  ...Object.fromEntries(manifest.core.map((path) => [path, {}])),
  '/assets/graph.wasm': { type: 'application/wasm' },
});

describe('installing a build', () => {
  it('stores the shell and every core file in the build cache, past the HTTP cache, eight at a time', async () => {
    const caches = new MemoryCacheStorage();
    const served = host(wholeBuild());
    await installBuild(manifest, caches, served.fetcher);
    expect(caches.paths('morvantile-build-0123456789abcdef')).toEqual(['/', ...manifest.core].sort());
    expect(served.requests.every((line) => line.endsWith(' reload'))).toBe(true);
    expect(served.mostInFlight()).toBe(8);
    const stored = await caches.match('/', { cacheName: 'morvantile-build-0123456789abcdef' });
    expect(await stored?.text()).toBe(shell);
  });

  it.each([
    ['a core file the host lacks', { '/assets/chunk-7.js': { status: 404 } }, '/assets/chunk-7.js: HTTP 404'],
    ['a core file answered with the entry page', { '/assets/chunk-3.js': { type: 'text/html', body: shell } }, '/assets/chunk-3.js: missing (the host answered with the app shell)'],
    ['a failing shell', { '/': { status: 503 } }, '/: HTTP 503'],
    ['a shell of a newer build', { '/': { type: 'text/html', body: '<script src="/assets/start-newer.js"></script>' } }, 'The app shell is from another build'],
    ['a shell without build files', { '/': { type: 'text/html', body: '<p>Maintenance</p>' } }, 'The app shell is from another build'],
  ])('fails as a whole on %s and leaves no cache', async (_case, change: Served, message) => {
    const caches = new MemoryCacheStorage();
    await caches.open('morvantile-build-previous');
    await expect(installBuild(manifest, caches, host({ ...wholeBuild(), ...change }).fetcher)).rejects.toThrow(message);
    expect(await caches.keys()).toEqual(['morvantile-build-previous']);
  });

  it('finds the build files that the entry page references', () => {
    const html = '<link rel="modulepreload" href="/assets/(app)-x1.js"><link href=\'/assets/a.css\'><script src="/assets/a.css?x"></script><img src="/brand/icon.svg">';
    expect(referencedAssets(html)).toEqual(['/assets/(app)-x1.js', '/assets/a.css']);
  });
});

describe('precaching deferred files', () => {
  it('adds the deferred files the cache lacks, skipping failures', async () => {
    const caches = new MemoryCacheStorage();
    const served = host(wholeBuild());
    await installBuild(manifest, caches, served.fetcher);
    served.requests.length = 0;
    await precacheDeferred(manifest, caches, served.fetcher);
    // The second engine is missing on the host (the entry page answers): skipped, not stored.
    expect(caches.paths('morvantile-build-0123456789abcdef')).toContain('/assets/graph.wasm');
    expect(caches.paths('morvantile-build-0123456789abcdef')).not.toContain('/assets/graph-worker.wasm');
    served.requests.length = 0;
    await precacheDeferred(manifest, caches, served.fetcher);
    expect(served.requests).toEqual(['/assets/graph-worker.wasm reload']);
  });
});
