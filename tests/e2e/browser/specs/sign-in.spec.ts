import { execFileSync } from 'node:child_process';
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import type { Page } from '@playwright/test';
import { signInLinkFor } from '../support/server';
import { expect, test } from '../support/fixtures';

let counter = 0;
const freshAddress = (what: string) => `${what}-${Date.now()}-${counter++}@example.test`;

/** Runs SQL on the server's own SQLite database, the way an operator would. */
function sql(dataDir: string, statement: string): void {
  execFileSync('sqlite3', ['-cmd', '.timeout 5000', join(dataDir, 'morvantile.db'), statement]);
}

const quoted = (text: string) => `'${text.replace(/'/g, "''")}'`;

async function requestLink(page: Page, email: string) {
  await page.getByLabel('Email').fill(email);
  await page.getByRole('button', { name: 'Email me a sign-in link' }).click();
  await expect(page.getByRole('heading', { name: 'Check your email' })).toBeVisible();
}

async function linkFor(dataDir: string, email: string): Promise<string> {
  let link: string | null = null;
  await expect.poll(() => (link = signInLinkFor(dataDir, email))).not.toBeNull();
  return link!;
}

test.describe('signing in by e-mailed link', () => {
  test('lands on the page that asked for sign-in once setup is done', async ({ page, server }) => {
    const email = freshAddress('returning');
    await page.goto('/docs/getting-started?from=mail');
    await expect(page).toHaveURL(/\/login\?next=/);
    await expect(page.getByText('We email you a link. No password to remember.')).toBeVisible();
    await requestLink(page, email);
    await expect(page.getByText(`If an account can be used for ${email}, a sign-in link is on its way.`, { exact: false })).toBeVisible();
    await expect(page.getByRole('button', { name: /^Send again in (60|59) s$/ })).toBeDisabled();
    sql(server.dataDir, `INSERT INTO onboarding_states (account_id, completed_at)
      SELECT id, '2026-01-01T00:00:00.000Z' FROM accounts WHERE email = ${quoted(email)}`);
    await page.goto(await linkFor(server.dataDir, email));
    await expect(page).toHaveURL(/\/docs\/getting-started\?from=mail$/);
    await expect(page.getByRole('heading', { name: 'Getting started' })).toBeVisible();
    // The stored return address is used once.
    expect(await page.evaluate(() => localStorage.getItem('morvantile:return-to'))).toBeNull();
  });

  test('a new account goes to first-run setup, and an unsafe next is never stored', async ({ page, server }) => {
    const email = freshAddress('newcomer');
    await page.goto(`/login?next=${encodeURIComponent('//evil.test/path')}`);
    await requestLink(page, email);
    expect(await page.evaluate(() => localStorage.getItem('morvantile:return-to'))).toBeNull();
    await page.goto(await linkFor(server.dataDir, email));
    await expect(page).toHaveURL(/\/setup$/);
  });

  test('the address in the fragment fills the form, and invalid addresses are refused', async ({ page }) => {
    await page.goto('/login#email=Someone@Example.test');
    await expect(page.getByLabel('Email')).toHaveValue('Someone@Example.test');
    await expect(page).toHaveURL(/\/login$/);
    await page.getByLabel('Email').fill('not an address');
    await page.getByRole('button', { name: 'Email me a sign-in link' }).click();
    await expect(page.locator('.field-error').first()).toHaveText('Enter a valid email address');
    await page.getByLabel('Email').fill('  Mixed@Example.TEST ');
    await page.getByRole('button', { name: 'Email me a sign-in link' }).click();
    await expect(page.getByText('If an account can be used for mixed@example.test,', { exact: false })).toBeVisible();
    await page.getByRole('button', { name: 'Use a different email' }).click();
    await expect(page.getByLabel('Email')).toHaveValue('');
  });

  test('the link can be sent again only after the count-down, which then starts again', async ({ page, server }) => {
    const email = freshAddress('patient');
    const mails = () => readdirSync(join(server.dataDir, 'outbox')).filter((file) => readFileSync(join(server.dataDir, 'outbox', file), 'utf8').includes(email)).length;
    await page.clock.install();
    await page.goto('/login');
    await requestLink(page, email);
    const again = page.getByRole('button', { name: /^Send again in \d+ s$/ });
    await expect(again).toHaveText(/^Send again in (60|59) s$/);
    await expect(again).toBeDisabled();
    // Pressing it during the count-down sends nothing.
    await again.click({ force: true });
    await page.clock.runFor(61_000);
    const sendAgain = page.getByRole('button', { name: 'Send the link again' });
    await expect(sendAgain).toBeEnabled();
    expect(mails()).toBe(1);
    await sendAgain.click();
    await expect(again).toHaveText(/^Send again in (60|59) s$/);
    await expect.poll(mails).toBe(2);
  });

  test('the installed iPhone app takes the pasted link instead of a tap', async ({ browser, server }) => {
    const context = await browser.newContext({
      baseURL: server.origin,
      userAgent: 'Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) Mobile/15E148',
    });
    await context.addInitScript(() => Object.defineProperty(Navigator.prototype, 'standalone', { get: () => true }));
    const phone = await context.newPage();
    const email = freshAddress('phone');
    await phone.goto('/login');
    await requestLink(phone, email);
    await expect(phone.getByText("Don't tap the link: it would open in Safari.", { exact: false })).toBeVisible();
    const field = phone.getByLabel('Sign-in link');
    await field.fill('https://example.test/notes?token=abc');
    await expect(phone.getByText("That isn't a sign-in link. Copy the whole link from the email.")).toBeVisible();
    await field.fill(await linkFor(server.dataDir, email));
    await expect(phone).toHaveURL(/\/setup$/);
    expect(await phone.evaluate(async () => (await (await fetch('/api/iam/me')).json())?.email)).toBe(email);
    await context.close();
  });

  test('a link opened in another browser asks first, and then works no more', async ({ page, browser, server }) => {
    const email = freshAddress('traveller');
    await page.goto('/login');
    await requestLink(page, email);
    const link = await linkFor(server.dataDir, email);

    const other = await browser.newContext({ baseURL: server.origin });
    const elsewhere = await other.newPage();
    await elsewhere.goto(link);
    await expect(elsewhere.getByRole('heading', { name: 'Sign in on this device?' })).toBeVisible();
    await expect(elsewhere.getByText(`This link was requested from another browser. Sign in as ${email} here?`)).toBeVisible();
    // The token is gone from the address before anything else happens.
    expect(elsewhere.url()).not.toContain('token=');
    await elsewhere.getByRole('button', { name: 'Sign in' }).click();
    await expect(elsewhere).toHaveURL(/\/setup$/);
    expect(await elsewhere.evaluate(async () => (await (await fetch('/api/iam/me')).json())?.email)).toBe(email);
    await other.close();

    await page.goto(link);
    await expect(page.getByRole('heading', { name: 'Could not sign you in' })).toBeVisible();
    await expect(page.getByText('This link has expired or was already used.')).toBeVisible();
  });

  test('an expired link says so and offers a new one', async ({ page, server }) => {
    const email = freshAddress('late');
    await page.goto('/login');
    await requestLink(page, email);
    const link = await linkFor(server.dataDir, email);
    sql(server.dataDir, `UPDATE sign_in_links SET expires_at = '2000-01-01T00:00:00.000Z'
      WHERE account_id = (SELECT id FROM accounts WHERE email = ${quoted(email)})`);
    await page.goto(link);
    await expect(page.getByRole('heading', { name: 'Could not sign you in' })).toBeVisible();
    await expect(page.getByText('This link has expired or was already used.')).toBeVisible();
    await page.getByRole('link', { name: 'Request a new link' }).click();
    await expect(page.getByRole('heading', { name: 'Sign in' })).toBeVisible();
  });

  test('a link without its token says so', async ({ page }) => {
    await page.goto('/iam/verify');
    await expect(page.getByText('This link is missing its token.')).toBeVisible();
  });
});

test.describe('one device, two accounts', () => {
  test("signing in as B where the device last saw A wipes A's keys before anything of B shows", async ({ page, server, signIn }) => {
    await signIn(page);
    const first = await page.evaluate(() => localStorage.getItem('morvantile:account'));
    expect(first).toMatch(/[0-9a-f-]{36}/);
    await page.evaluate(() => {
      localStorage.setItem('morvantile:chat-drafts', '{"chat-1":"half a message"}');
      localStorage.setItem('morvantile:notes:unsaved:note-1', '{"body":"not saved yet"}');
      localStorage.setItem('notes-open-tabs', '["note-1"]');
      localStorage.setItem('theme', 'dark');
    });
    // A's session ends without a sign-out, as when it expires.
    await page.context().clearCookies();

    const second = freshAddress('second');
    // Record what storage held at the moment B's account first appears on screen.
    await page.addInitScript((email) => {
      const watch = new MutationObserver(() => {
        if (!document.querySelector(`[title="${email}"]`) || sessionStorage.getItem('seen-b')) return;
        sessionStorage.setItem('seen-b', JSON.stringify([
          localStorage.getItem('morvantile:chat-drafts'), localStorage.getItem('morvantile:notes:unsaved:note-1'),
        ]));
      });
      document.addEventListener('DOMContentLoaded', () => watch.observe(document.body, { childList: true, subtree: true }));
    }, second);
    await page.goto('/login?next=%2Fdocs');
    await expect(page.getByText('Your session has ended. Sign in again to pick up where you left off', { exact: false })).toBeVisible();
    await requestLink(page, second);
    sql(server.dataDir, `INSERT INTO onboarding_states (account_id, completed_at)
      SELECT id, '2026-01-01T00:00:00.000Z' FROM accounts WHERE email = ${quoted(second)}`);
    await page.goto(await linkFor(server.dataDir, second));
    await expect(page).toHaveURL(/\/docs$/);
    await expect(page.locator(`[title="${second}"]`).first()).toBeAttached();
    expect(JSON.parse((await page.evaluate(() => sessionStorage.getItem('seen-b')))!)).toEqual([null, null]);
    const after = await page.evaluate(() => ({
      marker: localStorage.getItem('morvantile:account'),
      tabs: localStorage.getItem('notes-open-tabs'),
      theme: localStorage.getItem('theme'),
    }));
    expect(after.marker).not.toBe(first);
    expect(after.tabs).toBeNull();
    expect(after.theme).toBe('dark');
  });
});
