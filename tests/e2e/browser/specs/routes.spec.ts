import { ADMIN_EMAIL, expect, test } from '../support/fixtures';

test('a signed-out visit is sent to sign in with the address it asked for', async ({ page }) => {
  await page.goto('/docs/getting-started?from=mail');
  await expect(page).toHaveURL(/\/login\?next=%2Fdocs%2Fgetting-started%3Ffrom%3Dmail$/);
  await expect(page.getByRole('heading', { name: 'Sign in' })).toBeVisible();
});

test.describe('signed in', () => {
  test.beforeEach(async ({ page, signIn }) => {
    await signIn(page, 'reader@example.test');
  });

  for (const [address, heading, title] of [
    ['/', 'Modules', 'Modules · Morvantile'],
    ['/docs', 'Documentation', 'Documentation · Morvantile'],
    ['/Docs/', 'Documentation', 'Documentation · Morvantile'],
    ['/docs/getting-started', 'Getting started', 'Getting started · Morvantile'],
    ['/DOCS/Getting-Started/', 'Getting started', 'Getting started · Morvantile'],
    ['/docs/no-such-page', 'Doc not found', 'Doc not found · Morvantile'],
  ] as const) {
    test(`${address} shows "${heading}" titled "${title}"`, async ({ page }) => {
      await page.goto(address);
      await expect(page.getByRole('heading', { level: 1, name: heading })).toBeVisible();
      await expect(page.getByRole('navigation', { name: 'Main' })).toBeVisible();
      await expect(page).toHaveTitle(title);
    });
  }

  test('the missing doc offers the list', async ({ page }) => {
    await page.goto('/docs/no-such-page');
    await expect(page.getByText('Pick one from the list.')).toBeVisible();
    await page.getByRole('link', { name: '← Documentation' }).click();
    await expect(page).toHaveURL(/\/docs$/);
  });

  test('an address outside every section shows the full-page not-found screen', async ({ page }) => {
    await page.goto('/nothing');
    await expect(page.getByRole('heading', { name: 'Page not found' })).toBeVisible();
    await expect(page.getByText('That page does not exist. Check the address.')).toBeVisible();
    await expect(page.getByRole('navigation', { name: 'Main' })).toHaveCount(0);
    await expect(page).toHaveTitle('Page not found · Morvantile');
    await page.getByRole('link', { name: 'Back home' }).click();
    await expect(page.getByRole('heading', { name: 'Modules' })).toBeVisible();
  });

  test('administration is not found for an ordinary account, inside the layout', async ({ page }) => {
    for (const address of ['/admin', '/admin/ui-components']) {
      await page.goto(address);
      await expect(page.getByRole('heading', { name: 'Page not found' })).toBeVisible();
      await expect(page.getByRole('navigation', { name: 'Main' })).toBeVisible();
    }
    await expect(page.getByRole('navigation', { name: 'Admin' })).toHaveCount(0);
  });

  test('focus moves to the main area after a navigation', async ({ page }) => {
    await page.getByRole('link', { name: 'Docs', exact: true }).click();
    await expect(page.getByRole('heading', { name: 'Documentation' })).toBeVisible();
    await expect(page.locator('main#main')).toBeFocused();
  });

  test('the skip link leads to the main area', async ({ page }) => {
    await page.keyboard.press('Tab');
    const skip = page.getByRole('link', { name: 'Skip to content' });
    await expect(skip).toBeFocused();
    await page.keyboard.press('Enter');
    await expect(page.locator('main#main')).toBeFocused();
  });

  test('the sign-in page sends a signed-in user to the dashboard', async ({ page }) => {
    await page.goto('/login');
    await expect(page.getByRole('heading', { name: 'Modules' })).toBeVisible();
    await expect(page).toHaveURL(/\/$/);
  });
});

test('an administrator reaches the admin pages and the gallery', async ({ page, signIn }) => {
  await signIn(page, ADMIN_EMAIL);
  await page.getByRole('navigation', { name: 'Admin' }).getByRole('link', { name: 'Admin' }).click();
  await expect(page.getByRole('heading', { name: 'Admin' })).toBeVisible();
  await page.getByRole('link', { name: /^UI components/ }).click();
  await expect(page.getByRole('heading', { level: 1, name: 'Interface components' })).toBeVisible();
  await expect(page).toHaveTitle('Interface components · Morvantile');
  for (const section of ['Actions', 'Inputs', 'Display', 'Charts', 'Foundations']) {
    await expect(page.getByRole('heading', { level: 2, name: section, exact: true })).toBeVisible();
  }
});

test('the legal pages share one frame and link to each other', async ({ page }) => {
  await page.goto('/terms');
  await expect(page.getByRole('heading', { name: 'Terms of Service' })).toBeVisible();
  await expect(page.getByText(/^Last updated /)).toBeVisible();
  await page.getByRole('link', { name: 'Privacy' }).click();
  await expect(page.getByRole('heading', { name: 'Privacy Policy' })).toBeVisible();
  await expect(page).toHaveTitle('Privacy Policy · Morvantile');
});
