import type { Page } from '@playwright/test';
import { expect, test } from '../support/fixtures';

const tileLabels = (page: Page) => page.locator('.tiles .tile-label').allInnerTexts();

test('customizing the dashboard adds, removes and keeps tiles', async ({ page, signIn }) => {
  await signIn(page);
  await expect(page.getByText('Nothing on your dashboard.')).toBeVisible();
  await page.getByRole('button', { name: 'Customize dashboard' }).last().click();

  await page.getByRole('button', { name: 'Add to dashboard' }).click();
  const dialog = page.getByRole('dialog', { name: 'Add to dashboard' });
  await dialog.getByRole('button', { name: /Notes/ }).click();
  await page.getByRole('button', { name: 'Add to dashboard' }).click();
  await dialog.getByRole('button', { name: /Docs/ }).click();
  await expect.poll(() => tileLabels(page)).toEqual(['Notes', 'Docs']);

  await page.getByRole('button', { name: 'Remove Notes from the dashboard' }).click();
  await expect.poll(() => tileLabels(page)).toEqual(['Docs']);
  await page.getByRole('button', { name: 'Done' }).click();
  await expect(page.getByRole('button', { name: /Remove/ })).toHaveCount(0);

  await page.reload();
  await expect.poll(() => tileLabels(page)).toEqual(['Docs']);
  await page.getByRole('link', { name: /Docs.*Learn how/ }).click();
  await expect(page.getByRole('heading', { name: 'Documentation' })).toBeVisible();
});

test('stored tiles that name nothing, and repeats, are skipped', async ({ page, signIn, saveSettings }) => {
  await signIn(page);
  await saveSettings(page, { dashboard: { tiles: ['/goals', '/nope', '/goals', '/vote'] } });
  await page.reload();
  await expect.poll(() => tileLabels(page)).toEqual(['Goals', 'Vote']);
});

test('tiles can be dragged into a new order while editing', async ({ page, signIn, saveSettings }) => {
  await signIn(page);
  await saveSettings(page, { dashboard: { tiles: ['/notes', '/goals', '/timers'] } });
  await page.reload();
  await page.getByRole('button', { name: 'Customize dashboard' }).click();
  await expect(page.locator('.tiles[data-sortable]')).toBeAttached();
  const from = (await page.locator('.tile', { hasText: 'Timers' }).boundingBox())!;
  const to = (await page.locator('.tile', { hasText: 'Notes' }).boundingBox())!;
  await page.mouse.move(from.x + 30, from.y + 30);
  await page.mouse.down();
  await page.waitForTimeout(300);
  for (let step = 1; step <= 10; step++) {
    await page.mouse.move(from.x + 30 + ((to.x - from.x) * step) / 10, from.y + 30 + ((to.y - from.y) * step) / 10);
  }
  await page.mouse.up();
  await expect.poll(() => tileLabels(page)).toEqual(['Timers', 'Notes', 'Goals']);
  await page.getByRole('button', { name: 'Done' }).click();
  await page.reload();
  await expect.poll(() => tileLabels(page)).toEqual(['Timers', 'Notes', 'Goals']);
});
