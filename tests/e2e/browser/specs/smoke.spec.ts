import { test, expect } from '../support/fixtures';

test('signs in and shows the dashboard', async ({ page, signIn }) => {
  await signIn(page);
  await page.screenshot({ path: '/tmp/w1-dashboard.png' });
  await expect(page.getByRole('navigation', { name: 'Main' })).toBeVisible();
});
