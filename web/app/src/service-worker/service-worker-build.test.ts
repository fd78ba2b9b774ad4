// @vitest-environment node
import { mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { runInNewContext } from 'node:vm';
import { build, type Plugin } from 'vite';
import { afterAll, describe, expect, it } from 'vitest';
import { serviceWorkerManifest } from '../../build-plugins/service-worker-manifest';
import { MemoryCacheStorage } from './memory-cache-storage';

const fixture = join(import.meta.dirname, 'fixture-build');
const outDirs: string[] = [];

/** Builds the fixture; `change` adds a line to its main script, as an edit of the sources would. */
async function buildFixture(change?: string): Promise<string> {
  const outDir = mkdtempSync(join(tmpdir(), 'morvantile-sw-build-'));
  outDirs.push(outDir);
  const edit: Plugin = {
    name: 'edit-fixture',
    transform: (code, id) => (change && id.endsWith('main.js') ? `${code}\nconsole.log(${JSON.stringify(change)});` : null),
  };
  await build({
    root: fixture, configFile: false, logLevel: 'silent', publicDir: false,
    plugins: [edit, serviceWorkerManifest()],
    build: { outDir, emptyOutDir: true, assetsInlineLimit: 0 },
  });
  return outDir;
}

/** Runs the built sw.js in a bare global scope and installs it against the build's own files. */
async function installFrom(outDir: string): Promise<MemoryCacheStorage> {
  const listeners = new Map<string, (event: unknown) => void>();
  const caches = new MemoryCacheStorage();
  const fetch = async (path: string) => {
    const file = path === '/' ? 'index.html' : path.slice(1);
    const type = file.endsWith('.html') ? 'text/html' : 'application/octet-stream';
    return new Response(readFileSync(join(outDir, file)), { headers: { 'Content-Type': type } });
  };
  runInNewContext(readFileSync(join(outDir, 'sw.js'), 'utf8'), {
    addEventListener: (type: string, listener: (event: unknown) => void) => listeners.set(type, listener),
    caches, fetch, console, Response, Request, URL, location: { origin: 'http://app.test' },
  });
  let installed: Promise<unknown> | undefined;
  listeners.get('install')?.({ waitUntil: (work: Promise<unknown>) => { installed = work; } });
  if (!installed) throw new Error('The worker has no install listener');
  await installed;
  return caches;
}

afterAll(() => outDirs.forEach((dir) => rmSync(dir, { recursive: true, force: true })));

describe('the service worker of a build', () => {
  it('precaches the entry page and the core files, leaving the engine and alternative fonts for later', async () => {
    const outDir = await buildFixture();
    const assets = readdirSync(join(outDir, 'assets')).map((file) => `/assets/${file}`);
    const caches = await installFrom(outDir);
    const [name, ...others] = await caches.keys();
    expect(others).toEqual([]);
    expect(name).toMatch(/^morvantile-build-[0-9a-f]{16}$/);
    const core = assets.filter((path) => /\.(js|css|woff2)$/.test(path));
    expect(core.map((path) => path.split('.').pop()).sort()).toEqual(['css', 'js', 'js', 'woff2']);
    expect(caches.paths(name!)).toEqual(['/', ...core].sort());
    const sw = readFileSync(join(outDir, 'sw.js'), 'utf8');
    for (const path of assets) expect(sw).toContain(path);
  });

  it('names a build after its files: the same sources build the same worker, changed ones a new build', async () => {
    const [first, again, changed] = [await buildFixture(), await buildFixture(), await buildFixture('changed')];
    const names = await Promise.all([first, again, changed].map(async (dir) => (await (await installFrom(dir)).keys())[0]));
    expect(names[0]).toBe(names[1]);
    expect(names[2]).not.toBe(names[0]);
    expect(readFileSync(join(again, 'sw.js'), 'utf8')).toBe(readFileSync(join(first, 'sw.js'), 'utf8'));
  });
});
