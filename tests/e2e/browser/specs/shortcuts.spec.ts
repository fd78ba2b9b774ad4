import type { Page } from '@playwright/test';
import { expect, test } from '../support/fixtures';

const announced = (page: Page) => page.locator('[data-announcer="polite"]');

test.describe('key sequences', () => {
  test('G then N opens Notes with single-key shortcuts on, and does nothing with them off', async ({ page, signIn, saveSettings }) => {
    await signIn(page);
    await page.locator('main').focus();
    await page.keyboard.press('g');
    await page.keyboard.press('n');
    await expect(page).toHaveURL(/\/notes\/?$/);

    await page.goto('/');
    await saveSettings(page, { keyboard: { singleKeyShortcuts: false } });
    await page.reload();
    await expect(page.getByRole('heading', { name: 'Modules' })).toBeVisible();
    await page.locator('main').focus();
    await page.keyboard.press('g');
    await page.keyboard.press('n');
    await page.keyboard.press('?');
    await expect(page.getByRole('dialog', { name: 'Keyboard shortcuts' })).toBeVisible();
    expect(new URL(page.url()).pathname).toBe('/');
  });

  test('typing gn in a text field never navigates', async ({ page, signIn }) => {
    await signIn(page);
    await page.goto('/account/shortcuts');
    const search = page.getByLabel('Search shortcuts');
    await search.click();
    await page.keyboard.type('gn');
    await expect(search).toHaveValue('gn');
    expect(new URL(page.url()).pathname).toBe('/account/shortcuts');
  });

  test('an unbound second key says it is not a shortcut, and the hint lists the way on', async ({ page, signIn }) => {
    await signIn(page);
    await page.locator('main').focus();
    await page.keyboard.press('g');
    const hint = page.getByRole('complementary', { name: 'Key sequence' });
    await expect(hint).toContainText('Go to Notes');
    await page.keyboard.press('x');
    await expect(announced(page)).toHaveText(/That is not a shortcut/);
    await expect(hint).toBeHidden();
  });
});

test.describe('the shortcuts page', () => {
  test('a new shortcut survives a reload and works; Reset puts the default back', async ({ page, signIn }) => {
    await signIn(page);
    await page.goto('/account/shortcuts');
    await page.getByRole('button', { name: 'Add a shortcut for Go to Goals' }).click();
    const recorder = page.getByLabel('Press the new shortcut for Go to Goals. Tab moves to Save, Escape cancels.');
    await expect(recorder).toBeFocused();
    await page.keyboard.press('Alt+Shift+O');
    await expect(recorder).toHaveValue('Alt+Shift+O');
    await page.getByRole('button', { name: 'Save' }).click();
    await expect(page.getByRole('button', { name: 'Remove Alt+Shift+O from Go to Goals' })).toBeVisible();

    await page.reload();
    await expect(page.getByRole('button', { name: 'Remove Alt+Shift+O from Go to Goals' })).toBeVisible();
    await page.locator('main').focus();
    await page.keyboard.press('Alt+Shift+O');
    await expect(page).toHaveURL(/\/goals\/?$/);

    await page.goto('/account/shortcuts');
    await page.locator('[data-command="app.go.goals"]').getByRole('button', { name: 'Reset' }).click();
    await expect(page.getByRole('button', { name: 'Remove Alt+Shift+O from Go to Goals' })).toBeHidden();
    await page.reload();
    await expect(page.getByRole('button', { name: 'Remove G G from Go to Goals' })).toBeVisible();
  });

  test('mod+w is refused because the browser keeps it', async ({ page, signIn }) => {
    await signIn(page);
    await page.goto('/account/shortcuts');
    await page.getByRole('button', { name: 'Add a shortcut for Search' }).click();
    const recorder = page.getByLabel('Press the new shortcut for Search. Tab moves to Save, Escape cancels.');
    await expect(recorder).toBeFocused();
    await recorder.dispatchEvent('keydown', { key: 'w', code: 'KeyW', ctrlKey: true });
    await expect(page.getByRole('status').filter({ hasText: 'The browser keeps this shortcut' })).toBeVisible();
    await expect(page.getByRole('button', { name: 'Save' })).toBeDisabled();
  });

  test('taking a key from another command says so and moves it', async ({ page, signIn }) => {
    await signIn(page);
    await page.goto('/account/shortcuts');
    await page.getByRole('button', { name: 'Add a shortcut for Go to Files' }).click();
    await page.keyboard.press('g');
    await page.keyboard.press('n');
    await expect(page.getByText('Already used by Go to Notes. Saving replaces it.')).toBeVisible();
    await page.getByRole('button', { name: 'Save' }).click();
    await expect(page.getByRole('button', { name: 'Remove G N from Go to Files' })).toBeVisible();
    await expect(page.getByRole('button', { name: 'Remove G N from Go to Notes' })).toBeHidden();
  });

  test('a failed save is dropped and the previous keys stay', async ({ page, signIn }) => {
    await signIn(page);
    await page.goto('/account/shortcuts');
    await page.route('**/api/account', (route) => (route.request().method() === 'PATCH'
      ? route.fulfill({ status: 500, contentType: 'application/problem+json', body: JSON.stringify({ code: 'internal', message: 'Failed' }) })
      : route.fallback()));
    const failed = page.waitForResponse((response) => response.url().endsWith('/api/account') && response.request().method() === 'PATCH');
    await page.getByRole('button', { name: 'Remove G G from Go to Goals' }).click();
    await failed;
    await expect(page.getByRole('button', { name: 'Remove G G from Go to Goals' })).toBeVisible();
    await page.locator('main').focus();
    await page.keyboard.press('g');
    await page.keyboard.press('g');
    await expect(page).toHaveURL(/\/goals\/?$/);
  });

  test('a custom binding for one item is added from an assign address, works after a reload and can be removed', async ({ page, signIn }) => {
    await signIn(page);
    await page.goto('/account/shortcuts?assign=app.go.notes&id=n1&title=Plans');
    await expect(page.getByRole('heading', { name: 'Go to Notes: Plans' })).toBeVisible();
    await expect(page.getByLabel('Press the new shortcut for Go to Notes. Tab moves to Save, Escape cancels.')).toBeFocused();
    await page.keyboard.press('Alt+Shift+J');
    await page.getByRole('button', { name: 'Save' }).click();
    await expect(page.getByRole('heading', { name: 'Custom' })).toBeVisible();
    await expect(page.getByRole('heading', { name: 'Go to Notes: Plans' })).toBeHidden();

    await page.reload();
    await expect(page.getByText('Go to Notes: Plans')).toBeVisible();
    await page.locator('main').focus();
    await page.keyboard.press('Alt+Shift+J');
    await expect(page).toHaveURL(/\/notes\/?$/);

    await page.goto('/account/shortcuts');
    await page.getByRole('button', { name: 'Remove Alt+Shift+J' }).click();
    await expect(page.getByRole('heading', { name: 'Custom' })).toBeHidden();
    await page.reload();
    await expect(page.getByRole('button', { name: 'Remove G N from Go to Notes' })).toBeVisible();
    await expect(page.getByRole('heading', { name: 'Custom' })).toBeHidden();
  });

  test('the single-key switch names a sequence that does what it says', async ({ page, signIn }) => {
    await signIn(page);
    await page.goto('/account/shortcuts');
    const hint = await page.getByText(/^Sequences that start with a plain letter/).textContent();
    const [, first, second] = /such as (\w) then (\w) to open the dashboard/.exec(hint ?? '') ?? [];
    expect(first && second).toBeTruthy();
    await page.goto('/docs');
    await page.locator('main').focus();
    await page.keyboard.press(first!.toLowerCase());
    await page.keyboard.press(second!.toLowerCase());
    await expect(page.getByRole('heading', { name: 'Modules' })).toBeVisible();
    expect(new URL(page.url()).pathname).toBe('/');
  });

  test('the single-key switch is kept in the account', async ({ page, signIn }) => {
    await signIn(page);
    await page.goto('/account/shortcuts');
    const toggle = page.getByRole('switch', { name: 'Single-key shortcuts' });
    await expect(toggle).toBeChecked();
    const saved = page.waitForResponse((response) => response.url().endsWith('/api/account') && response.request().method() === 'PATCH');
    await page.getByText('Single-key shortcuts', { exact: true }).click();
    await saved;
    await page.reload();
    await expect(page.getByRole('switch', { name: 'Single-key shortcuts' })).not.toBeChecked();
    await page.locator('main').focus();
    await page.keyboard.press('g');
    await page.keyboard.press('n');
    await page.keyboard.press('?');
    await expect(page.getByRole('dialog', { name: 'Keyboard shortcuts' })).toBeVisible();
    expect(new URL(page.url()).pathname).toBe('/account/shortcuts');
  });
});
