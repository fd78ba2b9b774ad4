import type { Browser, Page } from '@playwright/test';
import { expect, test } from '../support/fixtures';

// Chunks that only the desktop program may load.
const DESKTOP_ONLY_CHUNKS = /\/assets\/(DesktopShell|shell-page-interface|update-watcher)-[^/]*\.js$/;
// The desktop build's API origin, where the page inside the shell sends its requests.
const SHELL_API_ORIGIN = 'http://127.0.0.1:8787';

test('a browser tab never loads the desktop bridge', async ({ page, signIn }) => {
  const scripts: string[] = [];
  page.on('request', (request) => request.resourceType() === 'script' && scripts.push(new URL(request.url()).pathname));
  await signIn(page);
  await page.goto('/account');
  await expect(page.getByRole('heading', { name: 'Account', exact: true }).first()).toBeVisible();
  await page.goto('/login');
  expect(scripts.length).toBeGreaterThan(0);
  expect(scripts.filter((path) => DESKTOP_ONLY_CHUNKS.test(path))).toEqual([]);
  expect(await page.evaluate(() => '__MORVANTILE_SHELL__' in window)).toBe(false);
});

/**
 * A stand-in for the desktop program's page interface: records commands,
 * answers `update_ready` with true, and lets the test send events.
 */
function shellStandIn() {
  const w = window as unknown as Record<string, unknown>;
  const calls: string[] = [];
  const handlers = new Map<string, Array<(envelope: { event: string; payload: unknown }) => void>>();
  w.__shellCalls = calls;
  w.__shellEmit = (event: string, payload: unknown) => (handlers.get(event) ?? []).forEach((h) => h({ event, payload }));
  w.__MORVANTILE_SHELL__ = {
    invoke: async (command: string) => {
      calls.push(command);
      if (command === 'update_ready') return true;
      return null;
    },
    listen: async (event: string, handler: (envelope: { event: string; payload: unknown }) => void) => {
      handlers.set(event, [...(handlers.get(event) ?? []), handler]);
      return () => undefined;
    },
  };
  window.addEventListener('pagehide', () => calls.push('pagehide'));
}

async function pageInTheShell(browser: Browser, origin: string): Promise<Page> {
  const context = await browser.newContext({ baseURL: origin });
  await context.addInitScript(shellStandIn);
  // Nobody is signed in, as the shell's API origin would answer.
  await context.route(`${SHELL_API_ORIGIN}/**`, (route) =>
    route.fulfill({
      status: 200, contentType: 'application/json', body: 'null',
      headers: { 'access-control-allow-origin': origin, 'access-control-allow-headers': 'authorization, content-type, traceparent, baggage' },
    }));
  const page = await context.newPage();
  await page.goto('/login');
  await expect(page.getByRole('button', { name: 'Sign in with your browser' })).toBeVisible();
  return page;
}

const emit = (page: Page, event: string, payload: unknown = null) =>
  page.evaluate(([name, data]) => (window as unknown as { __shellEmit: (e: unknown, p: unknown) => void }).__shellEmit(name, data), [event, payload]);
const shellCalls = (page: Page) => page.evaluate(() => (window as unknown as { __shellCalls: string[] }).__shellCalls);

test.describe('inside the desktop program', () => {
  test('an update found before and announced after the page loaded shows one notice, and "Update" installs it', async ({ browser, server }) => {
    const page = await pageInTheShell(browser, server.origin);
    const notices = page.getByRole('region', { name: /App updates/ });
    await expect(notices.getByText('A new version is ready.')).toBeVisible();
    await emit(page, 'update-ready');
    await expect(notices.getByText('A new version is ready.')).toHaveCount(1);
    await notices.getByRole('button', { name: 'Update' }).click();
    await expect.poll(() => shellCalls(page)).toContain('install_update');
    const calls = await shellCalls(page);
    expect(calls.slice(calls.indexOf('update_ready'))).toEqual(['update_ready', 'pagehide', 'install_update']);
    await page.context().close();
  });

  test('navigate routes inside the page with a new history entry, and quitting sends pagehide once', async ({ browser, server }) => {
    const page = await pageInTheShell(browser, server.origin);
    await page.evaluate(() => ((window as unknown as { sameDocument: boolean }).sameDocument = true));
    const entries = await page.evaluate(() => history.length);
    await emit(page, 'navigate', '/terms');
    await expect(page).toHaveURL(/\/terms$/);
    expect(await page.evaluate(() => [(window as unknown as { sameDocument?: boolean }).sameDocument, history.length])).toEqual([true, entries + 1]);

    await emit(page, 'quitting');
    expect((await shellCalls(page)).filter((call) => call === 'pagehide')).toEqual(['pagehide']);
    await page.context().close();
  });
});
