import type { Page } from '@playwright/test';
import { expect, test } from '../support/fixtures';

const DARK = '#0e0e10';
const LIGHT = '#f5f5f6';

async function paintState(page: Page) {
  return page.evaluate(() => ({
    dark: document.documentElement.classList.contains('dark'),
    metas: [...document.querySelectorAll('meta[name="theme-color"]')].map((m) => m.getAttribute('content')),
  }));
}

test.describe('pre-paint theme, before any application script runs', () => {
  for (const [stored, systemScheme, dark] of [
    ['"dark"', 'light', true],
    ['dark', 'light', true],
    ['light', 'dark', false],
    ['blue', 'dark', true],
    ['blue', 'light', false],
    [null, 'dark', true],
    ['"system"', 'light', false],
  ] as const) {
    test(`theme ${stored ?? '(missing)'} with the system ${systemScheme} paints ${dark ? 'dark' : 'light'}`, async ({ page }) => {
      await page.emulateMedia({ colorScheme: systemScheme });
      // Only the entry page's inline script may run: the application's modules are held back.
      await page.route('**/assets/*.js', (route) => route.abort());
      await page.addInitScript((value) => {
        if (value === null) localStorage.removeItem('theme');
        else localStorage.setItem('theme', value);
      }, stored);
      await page.goto('/terms');
      expect(await paintState(page)).toEqual({ dark, metas: [dark ? DARK : LIGHT, dark ? DARK : LIGHT] });
      await expect(page.locator('#boot')).toBeAttached();
    });
  }
});

test('an unknown stored theme counts as the system setting once the app runs', async ({ page, signIn }) => {
  await signIn(page, 'reader@example.test');
  await page.evaluate(() => localStorage.setItem('theme', 'blue'));
  await page.reload();
  await expect(page.getByRole('button', { name: 'Theme: System. Switch to Light' })).toBeVisible();
});

test('the system setting is followed live, and the theme button cycles and remembers', async ({ page, signIn }) => {
  await page.emulateMedia({ colorScheme: 'dark' });
  await signIn(page, 'reader@example.test');
  expect(await paintState(page)).toEqual({ dark: true, metas: [DARK, DARK] });

  await page.emulateMedia({ colorScheme: 'light' });
  await expect.poll(() => paintState(page)).toEqual({ dark: false, metas: [LIGHT, LIGHT] });

  await page.getByRole('button', { name: 'Theme: System. Switch to Light' }).click();
  await page.getByRole('button', { name: 'Theme: Light. Switch to Dark' }).click();
  await expect.poll(() => paintState(page)).toEqual({ dark: true, metas: [DARK, DARK] });
  expect(await page.evaluate(() => localStorage.getItem('theme'))).toBe('dark');

  await page.reload();
  await expect(page.getByRole('button', { name: 'Theme: Dark. Switch to System' })).toBeVisible();
  expect((await paintState(page)).dark).toBe(true);
});
