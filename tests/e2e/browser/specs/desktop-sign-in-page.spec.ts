import { createHash, randomBytes } from 'node:crypto';
import type { Page } from '@playwright/test';
import { expect, test } from '../support/fixtures';
import { signInLinkFor } from '../support/server';

const base64url = (bytes: Buffer) => bytes.toString('base64url');

function pkcePair() {
  const verifier = base64url(randomBytes(32));
  return { verifier, challenge: base64url(createHash('sha256').update(verifier).digest()) };
}

/** Presses the button and answers the `morvantile://` address the browser is sent to. */
async function pressAndTakeLink(page: Page, button: string): Promise<URL> {
  const [request] = await Promise.all([
    page.waitForRequest((request) => request.url().startsWith('morvantile:')),
    page.getByRole('button', { name: button, exact: true }).click(),
  ]);
  return new URL(request.url());
}

/** What the desktop program does with the link's code: trade it for a session token. */
function exchange(page: Page, code: string, codeVerifier: string) {
  return page.evaluate(async (body) => {
    const response = await fetch('/api/iam/desktop/token', {
      method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify(body),
    });
    return response.status;
  }, { code, codeVerifier, deviceName: 'Morvantile for Linux' });
}

test.describe('the desktop sign-in approval page', () => {
  test('signed out, it goes through sign-in, comes back, and hands a fresh code to the app on every press', async ({ page, server }) => {
    const { verifier, challenge } = pkcePair();
    const state = base64url(randomBytes(32));
    const approval = `/desktop/sign-in?challenge=${challenge}&state=${state}`;
    const email = `desk-${Date.now()}@example.test`;

    await page.goto(approval);
    await expect(page).toHaveURL(`/login?next=${encodeURIComponent(approval)}`);
    await page.getByLabel('Email').fill(email);
    await page.getByRole('button', { name: 'Email me a sign-in link' }).click();
    let link: string | null = null;
    await expect.poll(() => (link = signInLinkFor(server.dataDir, email))).not.toBeNull();
    await page.goto(link!);
    await expect(page).toHaveURL(approval);

    await expect(page.getByRole('heading', { name: 'Sign in to the desktop app' })).toBeVisible();
    await expect(page.getByText('The Morvantile app on this computer will be signed in as')).toHaveText(
      `The Morvantile app on this computer will be signed in as ${email}.`,
    );
    await expect(page.locator('strong', { hasText: email })).toBeVisible();
    await expect(page.getByText('Only continue if you just started this from the app.')).toBeVisible();
    await expect(page.getByRole('main').getByRole('status')).toHaveCount(0);

    const first = await pressAndTakeLink(page, 'Open the app');
    expect([first.protocol, first.host, [...first.searchParams.keys()]]).toEqual(['morvantile:', 'auth', ['code', 'state']]);
    expect(first.searchParams.get('state')).toBe(state);
    await expect(page.getByRole('main').getByRole('status')).toHaveText('You can close this tab once the app has opened.');

    const second = await pressAndTakeLink(page, 'Open the app again');
    expect(second.searchParams.get('code')).not.toBe(first.searchParams.get('code'));
    await expect(page.getByRole('button', { name: 'Open the app again' })).toBeVisible();

    // Each code is bound to the challenge and works once.
    expect(await exchange(page, second.searchParams.get('code')!, verifier)).toBe(200);
    expect(await exchange(page, second.searchParams.get('code')!, verifier)).not.toBe(200);
  });

  test.describe('signed in', () => {
    test.beforeEach(async ({ page, signIn }) => signIn(page));

    for (const query of ['?challenge=abc', '?state=abc', '?challenge=&state=abc', '']) {
      test(`opened with "${query}" it shows only the alert`, async ({ page }) => {
        const requests: string[] = [];
        page.on('request', (request) => requests.push(request.url()));
        await page.goto(`/desktop/sign-in${query}`);
        await expect(page.getByRole('heading', { name: 'Sign in to the desktop app' })).toBeVisible();
        await expect(page.getByRole('main').getByRole('alert')).toHaveText('Open this page from the desktop app: choose Sign in there.');
        await expect(page.getByRole('main').getByRole('button')).toHaveCount(0);
        expect(requests.filter((url) => url.includes('/api/iam/desktop/'))).toEqual([]);
      });
    }

    test('a refused code request shows the error and keeps the button as it was', async ({ page }) => {
      await page.goto('/desktop/sign-in?challenge=too-short&state=abc');
      await page.getByRole('button', { name: 'Open the app' }).click();
      await expect(page.locator('.form-error[role="alert"]')).toHaveText(/\S/);
      await expect(page.getByRole('button', { name: 'Open the app', exact: true })).toBeVisible();
      await expect(page.getByRole('main').getByRole('status')).toHaveCount(0);
    });
  });
});
