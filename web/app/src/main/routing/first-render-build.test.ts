// @vitest-environment node
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { build, type Manifest } from 'vite';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { EAGER_COMPILE_HINT, eagerCompileHint } from '../../../build-plugins/eager-compile-hint';
import { firstRenderChunk } from '../../../build-plugins/first-render-chunk';
import { preloadStartChunk } from '../../../build-plugins/preload-start-chunk';
import { routeChunkMap } from '../../../build-plugins/route-chunk-map';
import { filesForPath, ROUTE_CHUNK_MAP_ID, type RouteChunkMap } from './route-chunk-map';

// A small application shaped like the real one: an entry script, a main chunk
// loaded by it, and routes loaded on demand, some of them sharing modules.
const fixture = join(import.meta.dirname, 'fixture-build');
let outDir: string;
let html: string;
let manifest: Manifest;

const firstPage = { entry: 'entry.ts', main: 'start.ts', pages: ['routes/(app).ts', 'routes/(app)/index.ts'] };

beforeAll(async () => {
  outDir = mkdtempSync(join(tmpdir(), 'morvantile-first-render-build-'));
  await build({
    root: fixture, configFile: false, logLevel: 'silent', publicDir: false,
    plugins: [
      preloadStartChunk('/start.ts'),
      routeChunkMap('routes'),
      firstRenderChunk({ ...firstPage, routesFolder: 'routes' }),
      eagerCompileHint(firstPage),
    ],
    // Minified, as in the real build, where comments are dropped.
    build: { outDir, emptyOutDir: true, manifest: true },
  });
  html = readFileSync(join(outDir, 'index.html'), 'utf8');
  manifest = JSON.parse(readFileSync(join(outDir, '.vite/manifest.json'), 'utf8')) as Manifest;
}, 60_000);
afterAll(() => rmSync(outDir, { recursive: true, force: true }));

const fileOf = (source: string) => manifest[source]?.file;
const chunkHolding = (module: string) => {
  const text = (file: string) => readFileSync(join(outDir, file), 'utf8');
  return Object.values(manifest).map((entry) => entry.file).find((file) => file.endsWith('.js') && text(file).includes(module));
};
const routeMap = () => {
  const block = new RegExp(`<script type="application/json" id="${ROUTE_CHUNK_MAP_ID}">(.*?)</script>`).exec(html);
  return JSON.parse(block![1]!) as RouteChunkMap;
};

describe('the build of the first render', () => {
  it('puts what the first signed-in page needs besides the main chunk into one chunk, routes staying their own', () => {
    const grouped = chunkHolding('layout piece');
    expect(grouped).toMatch(/^assets\/first-render-/);
    expect(grouped).not.toMatch(/first-render-shared-/);
    expect(chunkHolding('dashboard piece')).toBe(grouped);
    // What the sign-in page shares with them comes in a chunk of its own.
    expect(chunkHolding('shared by the layout')).toMatch(/^assets\/first-render-shared-/);
    for (const route of ['routes/(app).ts', 'routes/(app)/index.ts', 'routes/login.ts', 'routes/(app)/notes.ts']) {
      expect(manifest[route]?.isDynamicEntry).toBe(true);
      expect(fileOf(route)).not.toBe(grouped);
    }
    expect(chunkHolding('notes page')).toBe(fileOf('routes/(app)/notes.ts'));
  });

  it('leaves the main chunk its own modules and the entry script its own, loading the main chunk only on demand', () => {
    const main = chunkHolding('data-main')!;
    expect(main).toMatch(/^assets\/start-/);
    const mainKey = Object.keys(manifest).find((key) => manifest[key]!.file === main)!;
    expect(chunkHolding('data-entry')).toBe(fileOf('index.html'));
    expect(manifest['index.html']?.imports ?? []).not.toContain(mainKey);
    expect(manifest['index.html']?.dynamicImports).toContain(mainKey);
    expect(html).toContain(`<link rel="modulepreload" href="/${main}">`);
  });

  it('maps each route to its files, so the entry page can fetch the opened route at once', () => {
    const map = routeMap();
    const dashboard = filesForPath(map, '/');
    expect(dashboard).toEqual(expect.arrayContaining([`/${fileOf('routes/(app).ts')}`, `/${fileOf('routes/(app)/index.ts')}`, `/${chunkHolding('layout piece')}`]));
    expect(filesForPath(map, '/login')).toContain(`/${fileOf('routes/login.ts')}`);
    expect(filesForPath(map, '/login')).not.toContain(`/${fileOf('routes/(app)/index.ts')}`);
    // The sign-in page loads what it shares with the layout, not the layout.
    expect(filesForPath(map, '/login')).toContain(`/${chunkHolding('shared by the layout')}`);
    expect(filesForPath(map, '/login')).not.toContain(`/${chunkHolding('layout piece')}`);
    expect(filesForPath(map, '/Notes/')).toContain(`/${fileOf('routes/(app)/notes.ts')}`);
  });

  it('marks exactly the files the first page runs for eager compilation, on their first line', () => {
    const text = (file: string) => readFileSync(join(outDir, file), 'utf8');
    const firstPageFiles = [fileOf('index.html'), chunkHolding('data-main'), chunkHolding('layout piece'), chunkHolding('shared by the layout'),
      fileOf('routes/(app).ts'), fileOf('routes/(app)/index.ts')];
    for (const file of firstPageFiles) expect(text(file!).startsWith(EAGER_COMPILE_HINT), file).toBe(true);
    for (const route of ['routes/login.ts', 'routes/(app)/notes.ts']) expect(text(fileOf(route)!)).not.toContain(EAGER_COMPILE_HINT.trim());
  });
});
