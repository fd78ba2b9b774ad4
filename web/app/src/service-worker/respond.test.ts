import { describe, expect, it } from 'vitest';
import { MemoryCacheStorage } from './memory-cache-storage';
import { respondWithFile, respondWithShell } from './respond';

const OLD = 'morvantile-build-000000000000000a';
const OWN = 'morvantile-build-000000000000000b';
const NEWER = 'morvantile-build-000000000000000c';
const page = (text: string, type = 'text/html') => new Response(text, { headers: { 'Content-Type': type } });

async function storage(entries: Record<string, Record<string, string>>) {
  const caches = new MemoryCacheStorage();
  for (const [name, files] of Object.entries(entries)) {
    const cache = await caches.open(name);
    for (const [path, text] of Object.entries(files)) await cache.put(path, page(text, 'text/javascript'));
  }
  return caches;
}

const request = (path: string) => new Request(`https://app.test${path}`);

describe('answers of the worker', () => {
  it.each([
    ['its own shell', { [OLD]: { '/': 'old' }, [OWN]: { '/': 'own' }, [NEWER]: { '/': 'newer' } }, 'own'],
    ['an older shell when its own is gone', { [OLD]: { '/': 'old' }, [OWN]: {}, [NEWER]: { '/': 'newer' } }, 'old'],
    ['the network without any shell', { [OWN]: {}, [NEWER]: { '/': 'newer' } }, 'network'],
  ])('navigations get %s', async (_case, entries, expected) => {
    const caches = await storage(entries);
    const answer = await respondWithShell(request('/notes'), caches, OWN, async () => page('network'));
    expect(await answer.text()).toBe(expected);
  });

  it('serves an older build\'s chunk to a window that still runs it', async () => {
    const caches = await storage({ [OLD]: { '/assets/old.js': 'old chunk' }, [OWN]: {} });
    const answer = await respondWithFile(request('/assets/old.js'), { path: '/assets/old.js', precached: false }, caches, OWN,
      async () => { throw new Error('not on the network'); }, () => undefined);
    expect(await answer.text()).toBe('old chunk');
  });

  it('answers 404 when the host answers a vanished asset with the entry page', async () => {
    const caches = await storage({ [OWN]: {} });
    const answer = await respondWithFile(request('/assets/gone.js'), { path: '/assets/gone.js', precached: false }, caches, OWN,
      async () => page('<!doctype html>'), () => undefined);
    expect(answer.status).toBe(404);
  });

  it('keeps network answers of precached paths in its own cache, and only those', async () => {
    const caches = await storage({ [OWN]: {} });
    const work: Promise<unknown>[] = [];
    for (const [path, precached] of [['/assets/engine.wasm', true], ['/assets/other.js', false]] as const) {
      const answer = await respondWithFile(request(path), { path, precached }, caches, OWN, async () => page(path, 'application/wasm'), (w) => work.push(w));
      expect(await answer.text()).toBe(path);
    }
    await Promise.all(work);
    expect(caches.paths(OWN)).toEqual(['/assets/engine.wasm']);
  });

  it('still answers when keeping the copy fails', async () => {
    const caches = await storage({ [OWN]: {} });
    caches.open = async () => { throw new Error('quota exceeded'); };
    const work: Promise<unknown>[] = [];
    const answer = await respondWithFile(request('/assets/engine.wasm'), { path: '/assets/engine.wasm', precached: true }, caches, OWN,
      async () => page('bytes', 'application/wasm'), (w) => work.push(w));
    expect(await answer.text()).toBe('bytes');
    await expect(Promise.all(work)).resolves.toBeDefined();
  });
});
