import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { expect, test } from '../support/fixtures';

const KEEPER = 'keeper@example.test';

test.describe('account page', () => {
  test('saves the name, cut to 80 characters, and keeps it', async ({ page, signIn }) => {
    await signIn(page, KEEPER);
    await page.goto('/account');
    await expect(page.getByText(KEEPER, { exact: true })).toBeVisible();
    const name = page.getByLabel('Name', { exact: true });
    const save = page.getByRole('button', { name: 'Save', exact: true });
    await expect(name).toHaveValue(KEEPER);
    await expect(save).toBeDisabled();
    await name.fill('   ');
    await expect(save).toBeDisabled();
    await name.fill('x'.repeat(100));
    await expect(name).toHaveValue('x'.repeat(80));
    const chosen = `Robin ${Date.now()}`;
    await name.fill(`  ${chosen}  `);
    await save.click();
    await expect(page.getByRole('status').filter({ hasText: 'Saved.' })).toBeVisible();
    await expect(save).toBeDisabled();
    await page.reload();
    await expect(page.getByLabel('Name', { exact: true })).toHaveValue(chosen);
  });

  test('prepares an export and downloads it as a ZIP', async ({ page, signIn }) => {
    await signIn(page, KEEPER);
    await page.goto('/account/export');
    await expect(page.getByRole('heading', { name: 'Export your data' })).toBeVisible();
    const request = page.getByRole('button', { name: /^Request (export|a new export)$/ });
    await request.click();
    await expect(page.getByText(/^Your export is ready: \d+(\.\d)? (B|KB|MB), (no files|1 file|\d+ files) included\. Available until \w+ \d+, \d{4}\.$/))
      .toBeVisible({ timeout: 20_000 });
    const downloading = page.waitForEvent('download');
    await page.getByRole('button', { name: 'Download' }).click();
    const download = await downloading;
    const folder = mkdtempSync(join(tmpdir(), 'morvantile-export-'));
    try {
      const zip = join(folder, 'export.zip');
      await download.saveAs(zip);
      const listing = execFileSync('unzip', ['-Z1', zip], { encoding: 'utf8' }).split('\n');
      expect(listing).toEqual(expect.arrayContaining(['account/account.jsonl', 'account/onboarding.jsonl']));
      const account = JSON.parse(execFileSync('unzip', ['-p', zip, 'account/account.jsonl'], { encoding: 'utf8' }).split('\n')[0]!);
      expect(account.email).toBe(KEEPER);
    } finally {
      rmSync(folder, { recursive: true, force: true });
    }
  });
});

test('sign-out leaves nothing under the chat drafts even when code keeps writing', async ({ page, signIn }) => {
  await signIn(page);
  await page.goto('/account');
  await page.evaluate(() => {
    const write = () => localStorage.setItem('morvantile:chat-drafts', JSON.stringify({ chat: `typing ${Date.now()}` }));
    write();
    setInterval(write, 2);
    // A message box saves its draft as the page goes away.
    window.addEventListener('pagehide', write);
    window.addEventListener('beforeunload', write);
  });
  await page.getByRole('button', { name: 'Sign out' }).click();
  await expect(page).toHaveURL(/\/login$/);
  await expect(page.getByRole('heading', { name: 'Sign in' })).toBeVisible();
  const left = await page.evaluate(() => ({
    drafts: localStorage.getItem('morvantile:chat-drafts'),
    marker: localStorage.getItem('morvantile:account'),
  }));
  expect(left.drafts).toBeNull();
  expect(left.marker).toBe('');
  expect(await page.evaluate(async () => (await fetch('/api/iam/me')).json())).toBeNull();
  // Signed out, the lead text is the ordinary one even with a return address.
  await page.goto('/login?next=%2Fdocs');
  await expect(page.getByText('We email you a link. No password to remember.')).toBeVisible();
});

test('the account menu of narrow windows signs out as well', async ({ page, signIn }) => {
  await signIn(page);
  await page.setViewportSize({ width: 390, height: 740 });
  await page.getByRole('button', { name: 'Account and more' }).click();
  await page.getByRole('menuitem', { name: 'Sign out' }).click();
  await expect(page).toHaveURL(/\/login$/);
  expect(await page.evaluate(() => localStorage.getItem('morvantile:account'))).toBe('');
  await page.goto('/account');
  await expect(page).toHaveURL(/\/login\?next=%2Faccount$/);
  // The page's refused account read loads the sign-in page once more; the test
  // ends only after that load, or closing the page races it.
  await page.waitForLoadState('networkidle');
  await expect(page).toHaveURL(/\/login\?next=%2Faccount$/);
});

test('deleting the account asks for its address, then signs out for good', async ({ page, signIn }) => {
  await signIn(page);
  await page.goto('/account');
  const email = await page.evaluate(async () => (await (await fetch('/api/iam/me')).json()).email as string);
  await page.getByRole('link', { name: 'Delete', exact: true }).click();
  await expect(page.getByRole('heading', { name: 'Delete account' })).toBeVisible();
  await page.evaluate(() => localStorage.setItem('morvantile:notes:unsaved:n1', '{"body":"draft"}'));
  const field = page.getByLabel('Email');
  await field.fill('someone-else@example.test');
  await page.getByRole('button', { name: 'Delete everything' }).click();
  await expect(page.locator('.field-error').filter({ hasText: 'Type your account email to confirm' })).toBeVisible();
  await field.fill(`  ${email.toUpperCase()} `);
  await page.getByRole('button', { name: 'Delete everything' }).click();
  await expect(page).toHaveURL(/\/login$/);
  expect(await page.evaluate(() => [localStorage.getItem('morvantile:notes:unsaved:n1'), localStorage.getItem('morvantile:account')]))
    .toEqual([null, '']);
  expect(await page.evaluate(async () => (await fetch('/api/iam/me')).json())).toBeNull();
});
