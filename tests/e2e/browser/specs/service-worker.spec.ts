import { expect, test, type Browser, type Page } from '@playwright/test';
import { execFile } from 'node:child_process';
import { copyFileSync, cpSync, mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { promisify } from 'node:util';
import { startServer, type RunningServer } from '../support/server';

const WEB_APP = resolve(import.meta.dirname, '../../../../web/app');
const KILL_SWITCH = join(WEB_APP, 'src/service-worker/kill-switch.js');
const work = mkdtempSync(join(tmpdir(), 'morvantile-sw-e2e-'));
const builds = { a: join(work, 'build-a'), aAgain: join(work, 'build-a-again'), b: join(work, 'build-b') };

type Build = { dir: string; entryScript: string; assets: string[] };
let a: Build;
let aAgain: Build;
let b: Build;

/** Builds the web application into `dir`; `publicSite` changes the legal pages' chunk, so two builds differ. */
async function buildWebApp(dir: string, publicSite: string): Promise<Build> {
  await promisify(execFile)('npx', ['vite', 'build', '--outDir', dir, '--emptyOutDir', '--logLevel', 'warn'], {
    cwd: WEB_APP, env: { ...process.env, MORVANTILE_PUBLIC_SITE: publicSite },
  });
  const entryScript = /<script type="module"[^>]* src="([^"]+)"/.exec(readFileSync(join(dir, 'index.html'), 'utf8'))![1]!;
  return { dir, entryScript, assets: readdirSync(join(dir, 'assets')).map((file) => `/assets/${file}`) };
}

/** Replaces everything the server serves with `build`, as a deployment does: the old build's files are gone. */
function deploy(webRoot: string, build: Build, serviceWorker?: string): void {
  rmSync(webRoot, { recursive: true, force: true });
  cpSync(build.dir, webRoot, { recursive: true });
  if (serviceWorker) copyFileSync(serviceWorker, join(webRoot, 'sw.js'));
}

const servers: RunningServer[] = [];
/** A server of its own for each test, so that a test can take the network away by stopping it. */
async function serve(build: Build, serviceWorker?: string) {
  const webRoot = mkdtempSync(join(work, 'root-'));
  deploy(webRoot, build, serviceWorker);
  const server = await startServer({ webRoot });
  servers.push(server);
  return { webRoot, server };
}

async function openControlled(browser: Browser, origin: string): Promise<Page> {
  const context = await browser.newContext({ baseURL: origin });
  const page = await context.newPage();
  await page.goto('/login');
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  return page;
}

const notice = (page: Page) => page.getByRole('region', { name: 'App updates' });
const cacheNames = (page: Page) => page.evaluate(() => caches.keys());
const lookForUpdate = (page: Page) => page.evaluate(async () => (await navigator.serviceWorker.getRegistration())!.update());
const status = (page: Page, path: string) => page.evaluate((p) => fetch(p).then((r) => r.status, (e: Error) => e.name), path);

test.describe('service worker', () => {
  test.use({ serviceWorkers: 'allow' });
  test.describe.configure({ timeout: 90_000 });

  test.beforeAll(async () => {
    test.setTimeout(180_000);
    a = await buildWebApp(builds.a, '');
    aAgain = await buildWebApp(builds.aAgain, '');
    b = await buildWebApp(builds.b, 'https://b.example.test/');
  });

  test.afterAll(async () => {
    await Promise.all(servers.map((server) => server.stop()));
    rmSync(work, { recursive: true, force: true });
  });

  test('a first visit caches the build, and with the server gone the app shell still opens', async ({ browser }) => {
    const { server } = await serve(a);
    const page = await openControlled(browser, server.origin);
    const [name, ...others] = await cacheNames(page);
    expect(others).toEqual([]);
    expect(name).toMatch(/^morvantile-build-[0-9a-f]{16}$/);
    const cached = await page.evaluate(async (cacheName) => (await (await caches.open(cacheName)).keys()).map((r) => new URL(r.url).pathname), name!);
    expect(cached.sort()).toEqual(['/', ...a.assets.filter((path) => /\.(js|css|woff2)$/.test(path))].sort());

    await server.stop();
    servers.splice(servers.indexOf(server), 1);
    for (const route of ['/login', '/notes/some-note']) {
      await page.goto(route);
      await expect(page.locator(`script[src="${a.entryScript}"]`)).toHaveCount(1);
      await expect(page.locator('#boot')).toHaveCount(0);
    }
    // The API and files with an extension are the network's, and the network is gone.
    expect(await status(page, '/api/iam/me')).toBe('TypeError');
    await expect(page.goto('/robots.txt')).rejects.toThrow(/ERR_CONNECTION_REFUSED/);
  });

  test('a new build waits while the old window keeps its chunks, and "Update" switches to it', async ({ browser }) => {
    const { webRoot, server } = await serve(a);
    const page = await openControlled(browser, server.origin);
    const onlyInA = a.assets.filter((path) => path.endsWith('.js') && !b.assets.includes(path));
    expect(onlyInA.length).toBeGreaterThan(0);

    deploy(webRoot, b);
    await lookForUpdate(page);
    await expect(notice(page).getByText('A new version is ready.')).toBeVisible();
    // The old window still loads every chunk of its build; a file no build has is a 404.
    for (const path of onlyInA) expect(await status(page, path)).toBe(200);
    expect(await page.evaluate((path) => import(path).then(() => 'loaded'), onlyInA[0]!)).toBe('loaded');
    expect(await status(page, '/assets/never-built-0000.js')).toBe(404);

    await notice(page).getByRole('button', { name: 'Update' }).click();
    await expect(page.locator(`script[src="${b.entryScript}"]`)).toHaveCount(1);
    expect(await cacheNames(page)).toHaveLength(2);
    await expect(notice(page).getByText('A new version is ready.')).toHaveCount(0);
  });

  test('the same sources built again are no new version: nothing is announced', async ({ browser }) => {
    expect(readFileSync(join(aAgain.dir, 'sw.js'), 'utf8')).toBe(readFileSync(join(a.dir, 'sw.js'), 'utf8'));
    const { webRoot, server } = await serve(a);
    const page = await openControlled(browser, server.origin);
    deploy(webRoot, aAgain);
    await lookForUpdate(page);
    await page.reload();
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    await lookForUpdate(page);
    await page.waitForTimeout(1000);
    await expect(notice(page).getByText('A new version is ready.')).toHaveCount(0);
    expect(await page.evaluate(async () => (await navigator.serviceWorker.getRegistration())?.waiting ?? null)).toBeNull();
  });

  test('activating a build keeps it and the two newest older builds, and no other cache', async ({ browser }) => {
    const { webRoot, server } = await serve(a);
    const page = await openControlled(browser, server.origin);
    const [original] = await cacheNames(page);
    const older = ['morvantile-build-00000000000000a1', 'morvantile-build-00000000000000a2', 'morvantile-build-00000000000000a3'];
    await page.evaluate(async (names) => { for (const name of names) await caches.open(name); }, ['scratch', ...older]);

    deploy(webRoot, b);
    await lookForUpdate(page);
    await notice(page).getByRole('button', { name: 'Update' }).click();
    await expect(page.locator(`script[src="${b.entryScript}"]`)).toHaveCount(1);
    const names = await cacheNames(page);
    expect(names).toHaveLength(3);
    expect(names.slice(0, 2)).toEqual(older.slice(1));
    expect(names).not.toContain(original);
  });

  test('a worker whose build the server no longer serves does not install', async ({ browser }) => {
    // The entry page is already the next build's while /sw.js is still the previous one.
    const { webRoot, server } = await serve(b);
    copyFileSync(join(a.dir, 'sw.js'), join(webRoot, 'sw.js'));
    const context = await browser.newContext({ baseURL: server.origin });
    const warnings: string[] = [];
    context.on('console', (message) => warnings.push(message.text()));
    const page = await context.newPage();
    await page.goto('/login');
    await expect.poll(() => warnings.some((text) => text.includes('The app shell is from another build'))).toBe(true);
    expect(await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      return { controlled: navigator.serviceWorker.controller !== null, active: Boolean(registration?.active), caches: await caches.keys() };
    })).toEqual({ controlled: false, active: false, caches: [] });
  });

  test('the kill switch clears the caches, says "Morvantile was repaired." and leaves the tab without a worker', async ({ browser }) => {
    const { webRoot, server } = await serve(a);
    const page = await openControlled(browser, server.origin);
    deploy(webRoot, a, KILL_SWITCH);
    await lookForUpdate(page);
    await expect(notice(page).getByText('Morvantile was repaired.')).toBeVisible();
    expect(await cacheNames(page)).toEqual([]);
    await notice(page).getByRole('button', { name: 'Reload' }).click();
    await expect(notice(page).getByText('Morvantile was repaired.')).toHaveCount(0);
    await expect.poll(() => page.evaluate(async () => (await navigator.serviceWorker.getRegistrations()).length)).toBe(0);
    expect(await page.evaluate(() => navigator.serviceWorker.controller)).toBeNull();
  });

  test('the page inside the desktop program never registers /sw.js', async ({ browser }) => {
    const { server } = await serve(a);
    const context = await browser.newContext({ baseURL: server.origin });
    await context.addInitScript(() => {
      const calls: string[] = [];
      Object.assign(window, {
        __shellCalls: calls,
        __MORVANTILE_SHELL__: {
          invoke: async (command: string) => { calls.push(command); return null; },
          listen: async () => () => undefined,
        },
      });
    });
    const page = await context.newPage();
    const requested: string[] = [];
    page.on('request', (request) => requested.push(new URL(request.url()).pathname));
    await page.goto('/login');
    // The desktop update watcher has started where a browser tab would register its worker.
    await expect.poll(() => page.evaluate(() => (window as unknown as { __shellCalls: string[] }).__shellCalls)).toContain('update_ready');
    expect(await page.evaluate(async () => (await navigator.serviceWorker.getRegistrations()).length)).toBe(0);
    expect(requested).not.toContain('/sw.js');
  });
});
