import { createHash, randomBytes } from 'node:crypto';
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import type { BrowserContext, Page } from '@playwright/test';
import { expect, test } from '../support/fixtures';

// The desktop build's API origin; the page inside the shell sends every request there.
const SHELL_API_ORIGIN = 'http://127.0.0.1:8787';

/**
 * A stand-in for the desktop program's bridge: commands are recorded, the kept
 * token survives page loads (as the keychain does), and the test delivers the
 * `sign-in` event itself.
 */
function fakeShell() {
  const calls: Array<{ command: string; args?: Record<string, unknown> }> = [];
  const handlers: Array<(envelope: { event: string; payload: unknown }) => void> = [];
  const w = window as unknown as Record<string, unknown>;
  w.__shellCalls = calls;
  w.__shellEmit = (event: string, payload: unknown) => handlers.forEach((handler) => handler({ event, payload }));
  w.__MORVANTILE_SHELL__ = {
    invoke: async (command: string, args?: Record<string, unknown>) => {
      calls.push({ command, args });
      sessionStorage.setItem('shell-calls', JSON.stringify([...JSON.parse(sessionStorage.getItem('shell-calls') ?? '[]'), command]));
      if (command === 'session_token') return sessionStorage.getItem('keychain');
      if (command === 'keep_session_token') sessionStorage.setItem('keychain', String(args?.token));
      return null;
    },
    listen: async (event: string, handler: (envelope: { event: string; payload: unknown }) => void) => {
      if (event === 'sign-in') handlers.push(handler);
      return () => undefined;
    },
  };
}

/** Sends the shell page's API requests to the test server, as the desktop program's origin would answer them. */
async function routeShellApi(context: BrowserContext, origin: string) {
  const cors = (pageOrigin: string) => ({
    'access-control-allow-origin': pageOrigin,
    'access-control-allow-headers': 'authorization, content-type, traceparent, baggage',
    'access-control-allow-methods': 'GET, POST, PATCH, DELETE',
  });
  await context.route(`${SHELL_API_ORIGIN}/**`, async (route) => {
    const request = route.request();
    const headers = cors(origin);
    if (request.method() === 'OPTIONS') return route.fulfill({ status: 204, headers });
    const response = await route.fetch({ url: request.url().replace(SHELL_API_ORIGIN, origin) });
    return route.fulfill({ response, headers: { ...response.headers(), ...headers } });
  });
}

async function desktopPage(browser: import('@playwright/test').Browser, origin: string): Promise<Page> {
  const context = await browser.newContext({ baseURL: origin });
  await context.addInitScript(fakeShell);
  await routeShellApi(context, origin);
  return context.newPage();
}

const shellCalls = (page: Page) => page.evaluate(() => JSON.parse(sessionStorage.getItem('shell-calls') ?? '[]') as string[]);

test.describe('sign-in inside the desktop app', () => {
  test('hands off to the browser, exchanges the code and lands where it started', async ({ page, browser, server, signIn }) => {
    await signIn(page);
    const email = await page.evaluate(async () => (await (await fetch('/api/iam/me')).json()).email as string);
    execFileSync('sqlite3', ['-cmd', '.timeout 5000', join(server.dataDir, 'morvantile.db'),
      `INSERT INTO onboarding_states (account_id, completed_at) SELECT id, '2026-01-01T00:00:00.000Z' FROM accounts WHERE email = '${email}'`]);

    const desktop = await desktopPage(browser, server.origin);
    await desktop.goto('/login?next=%2Fdocs');
    await expect(desktop.getByText('Your browser opens to sign you in, then brings you back here.')).toBeVisible();
    await expect(desktop.getByLabel('Email')).toHaveCount(0);
    await desktop.getByRole('button', { name: 'Sign in with your browser' }).click();
    await expect(desktop.getByText('Finish signing in in your browser, then come back here.')).toBeVisible();
    await expect(desktop.getByRole('button', { name: 'Open the browser again' })).toBeVisible();
    expect(await shellCalls(desktop)).toContain('start_sign_in');

    // The browser approves: a one-time code bound to the signed-in account and the challenge.
    const verifier = randomBytes(32).toString('base64url');
    const challenge = createHash('sha256').update(verifier).digest('base64url');
    const code = await page.evaluate(async (body) => {
      const response = await fetch('/api/iam/desktop/codes', { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify(body) });
      return (await response.json()).code as string;
    }, { challenge });

    await desktop.evaluate((handOff) => (window as unknown as { __shellEmit: (e: string, p: unknown) => void }).__shellEmit('sign-in', handOff),
      { code, codeVerifier: verifier, deviceName: 'Morvantile for Linux' });
    await expect(desktop).toHaveURL(/\/docs$/);
    await expect(desktop.getByRole('heading', { name: 'Documentation' })).toBeVisible();
    expect(await desktop.evaluate(() => sessionStorage.getItem('keychain'))).toMatch(/^[A-Za-z0-9_-]{1,256}$/);
    expect(await shellCalls(desktop)).toContain('keep_session_token');
    await desktop.context().close();
  });

  test('a code that does not match says why and returns to the first state', async ({ browser, server }) => {
    const desktop = await desktopPage(browser, server.origin);
    await desktop.goto('/login');
    await desktop.getByRole('button', { name: 'Sign in with your browser' }).click();
    await desktop.evaluate((handOff) => (window as unknown as { __shellEmit: (e: string, p: unknown) => void }).__shellEmit('sign-in', handOff),
      { code: 'no-such-code', codeVerifier: 'v'.repeat(43), deviceName: 'Morvantile for Linux' });
    await expect(desktop.getByText(/^Could not sign you in: .+/)).toBeVisible();
    await expect(desktop.getByRole('button', { name: 'Sign in with your browser' })).toBeVisible();
    expect(await shellCalls(desktop)).not.toContain('keep_session_token');
    await desktop.context().close();
  });
});
