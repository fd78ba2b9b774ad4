import type { Page } from '@playwright/test';
import { expect, test } from '../support/fixtures';

const DEFAULT = ['Dashboard', 'Chats', 'Projects', 'Notes', 'Files', 'Diagrams', 'Schedule', 'Fitness', 'Nutrition', 'Metrics', 'Goals', 'Flashcards', 'Timers'];

const shownApps = (page: Page) => page.getByRole('navigation', { name: 'Main' }).getByRole('link').allInnerTexts();

async function storedOrder(page: Page): Promise<string[] | undefined> {
  return page.evaluate(async () => {
    const me = await (await fetch('/api/iam/me')).json();
    return me.settings?.navigation?.order;
  });
}

test('the user\'s order comes first, then the rest in default order; hidden apps are left out', async ({ page, signIn, saveSettings }) => {
  await signIn(page);
  await saveSettings(page, { navigation: { order: ['/goals'] }, hiddenApps: ['/files', '/'] });
  await page.reload();
  await expect.poll(() => shownApps(page)).toEqual(['Dashboard', 'Goals', ...DEFAULT.slice(1).filter((a) => a !== 'Goals' && a !== 'Files')]);
});

test('moving an app from its menu saves the order and a hidden app keeps its slot', async ({ page, signIn, saveSettings }) => {
  await signIn(page);
  await saveSettings(page, { hiddenApps: ['/projects'] });
  await page.reload();
  const notes = page.getByRole('navigation', { name: 'Main' }).getByRole('link', { name: 'Notes' });
  await notes.click({ button: 'right' });
  await expect(page.getByRole('menuitem', { name: 'Open in new tab' })).toBeVisible();
  await page.getByRole('menuitem', { name: 'Move up' }).click();
  await expect.poll(() => shownApps(page)).toEqual(['Dashboard', 'Notes', 'Chats', ...DEFAULT.slice(4)]);
  await expect.poll(() => storedOrder(page)).toEqual(['/', '/notes', '/projects', '/chats', '/files', '/diagrams', '/schedule', '/fitness', '/nutrition', '/metrics', '/goals', '/flashcards', '/timers']);

  // The first app after Dashboard cannot move up; Dashboard has no moves at all.
  await page.getByRole('navigation', { name: 'Main' }).getByRole('link', { name: 'Notes' }).click({ button: 'right' });
  await expect(page.getByRole('menuitem', { name: 'Move down' })).toBeVisible();
  await expect(page.getByRole('menuitem', { name: 'Move up' })).toHaveCount(0);
  await page.keyboard.press('Escape');
  await page.getByRole('navigation', { name: 'Main' }).getByRole('link', { name: 'Dashboard' }).click({ button: 'right' });
  await expect(page.getByRole('menuitem', { name: 'Open in new tab' })).toBeVisible();
  await expect(page.getByRole('menuitem', { name: /Move/ })).toHaveCount(0);
});

test('the menu key opens an app\'s menu from the keyboard', async ({ page, signIn }) => {
  await signIn(page);
  await page.getByRole('navigation', { name: 'Main' }).getByRole('link', { name: 'Files' }).focus();
  await page.keyboard.press('ContextMenu');
  await page.getByRole('menuitem', { name: 'Move down' }).click();
  await expect.poll(() => shownApps(page)).toEqual(['Dashboard', 'Chats', 'Projects', 'Notes', 'Diagrams', 'Files', ...DEFAULT.slice(6)]);
});

test('dragging an app to a new place reorders it', async ({ page, signIn }) => {
  await signIn(page);
  const nav = page.getByRole('navigation', { name: 'Main' });
  // Dragging joins once the page has painted.
  await expect(nav.locator('.nav-list[data-sortable]')).toBeAttached();
  const timers = nav.getByRole('link', { name: 'Timers' });
  const chats = nav.getByRole('link', { name: 'Chats' });
  const from = (await timers.boundingBox())!;
  const to = (await chats.boundingBox())!;
  await page.mouse.move(from.x + 20, from.y + from.height / 2);
  await page.mouse.down();
  await page.waitForTimeout(300);
  for (let step = 1; step <= 10; step++) {
    await page.mouse.move(from.x + 20, from.y + from.height / 2 + ((to.y - from.y) * step) / 10);
  }
  await page.mouse.up();
  await expect.poll(() => shownApps(page)).toEqual(['Dashboard', 'Timers', ...DEFAULT.slice(1, -1)]);
});

test('links mark the open page and its ancestors', async ({ page, signIn }) => {
  await signIn(page);
  const docs = page.getByRole('link', { name: 'Docs', exact: true });
  await page.getByRole('link', { name: 'Docs', exact: true }).click();
  await expect(docs).toHaveAttribute('aria-current', 'page');
  await page.getByRole('link', { name: /Getting started/ }).click();
  await expect(page.getByRole('heading', { name: 'Getting started' })).toBeVisible();
  await expect(docs).toHaveAttribute('data-active', '');
  await expect(docs).toHaveAttribute('aria-current', 'true');
  await expect(page.getByRole('navigation', { name: 'Main' }).getByRole('link', { name: 'Dashboard' })).not.toHaveAttribute('data-active');
});

test('narrow windows get a bottom bar with the "Account and more" menu', async ({ page, signIn }) => {
  await signIn(page);
  await page.setViewportSize({ width: 390, height: 740 });
  const bar = page.locator('aside.sidebar');
  await expect.poll(async () => (await bar.boundingBox())?.y).toBeGreaterThan(600);
  await expect(page.getByRole('link', { name: 'Settings' })).toBeHidden();
  // Nothing invisible covers the top of the page, and editing works there.
  await page.getByRole('button', { name: 'Customize dashboard' }).first().click();
  await expect(page.getByRole('button', { name: 'Done' })).toBeVisible();
  await page.getByRole('button', { name: 'Account and more' }).click();
  await expect(page.getByRole('menuitem', { name: 'Settings' })).toBeVisible();
  await page.getByRole('menuitem', { name: 'Docs for this page' }).click();
  await expect(page).toHaveURL(/\/docs$/);
  await expect(page.getByRole('button', { name: 'Account and more' })).toHaveAttribute('data-active', '');
});

test('on a 390 px screen every app on the bottom bar is whole and named, and the rest are under "More"', async ({ page, signIn }) => {
  await signIn(page);
  await page.setViewportSize({ width: 390, height: 740 });
  const main = page.getByRole('navigation', { name: 'Main' });
  const more = main.getByRole('button', { name: 'More' });
  await expect(more).toBeVisible();
  const account = await page.getByRole('button', { name: 'Account and more' }).boundingBox();
  const moreBox = (await more.boundingBox())!;
  const shown = await main.getByRole('link').filter({ visible: true }).all();
  expect(shown.length).toBeGreaterThanOrEqual(3);
  for (const link of shown) {
    const box = (await link.boundingBox())!;
    // Whole on screen, clear of "More" and of the account button, with its name written under the icon.
    expect(box.x).toBeGreaterThanOrEqual(0);
    expect(box.x + box.width).toBeLessThanOrEqual(moreBox.x + 0.5);
    expect(box.x + box.width).toBeLessThanOrEqual(account!.x + 0.5);
    await expect(link.locator('.nav-label')).toBeVisible();
  }
  await more.click();
  const overflow = page.getByRole('menu', { name: 'More apps' });
  // The menu loads on first use: wait for it before reading its items.
  await expect(overflow.getByRole('menuitem')).toHaveCount(13 - shown.length);
  expect(await overflow.getByRole('menuitem').allTextContents()).toContain('Goals');
  await overflow.getByRole('menuitem', { name: 'Goals' }).click();
  await expect(page).toHaveURL(/\/goals$/);
});

test('collapsing the sidebar keeps it collapsed while navigating', async ({ page, signIn }) => {
  await signIn(page);
  await page.getByRole('button', { name: 'Collapse navigation' }).click();
  await expect(page.locator('aside.sidebar')).toHaveAttribute('data-collapsed', '');
  await page.getByRole('link', { name: 'Docs', exact: true }).click();
  await expect(page.getByRole('heading', { name: 'Documentation' })).toBeVisible();
  await expect(page.locator('aside.sidebar')).toHaveAttribute('data-collapsed', '');
  await page.getByRole('button', { name: 'Expand navigation' }).click();
  await expect(page.locator('aside.sidebar')).not.toHaveAttribute('data-collapsed');
});
