import { ADMIN_EMAIL, expect, test } from '../support/fixtures';

test('the shared chart lists its columns for screen readers and the heat map moves by day and week with the keys', async ({ page, signIn }) => {
  await signIn(page, ADMIN_EMAIL);
  await page.goto('/admin/ui-components');
  const chart = page.getByRole('img', { name: 'Minutes per day, sample' });
  await expect(chart).toBeVisible();
  const columns = page.getByRole('list', { name: 'Minutes per day, sample' }).getByRole('listitem');
  await expect(columns).toHaveCount(14);
  await expect(columns.nth(4)).toHaveText('12-05, Average: 32');
  await expect(columns.nth(0)).toHaveText('12-01, Minutes: 10, Average: 25');

  const grid = page.getByRole('group', { name: 'Reading heat map, last 53 weeks. Use arrow keys to move between days.' });
  await grid.focus();
  const tip = grid.getByRole('status');
  // Focus picks the day after the end (an ordinary cell), the last one not in the future.
  await expect(tip).toHaveText('2026-12-17: no entry (Thu)');
  await page.keyboard.press('ArrowDown');
  await expect(tip).toHaveText('2026-12-17: no entry (Thu)');
  await page.keyboard.press('ArrowUp');
  await expect(tip).toHaveText('2026-12-16: 0 (Wed)');
  await page.keyboard.press('ArrowLeft');
  await expect(tip).toHaveText('2026-12-09: no entry (Wed)');
  await page.keyboard.press('ArrowRight');
  await page.keyboard.press('ArrowRight');
  await expect(tip).toHaveText('2026-12-16: 0 (Wed)');
  await page.keyboard.press('Tab');
  await expect(tip).toHaveCount(0);
  await expect(page.getByText('Less')).toHaveCount(1);
  await expect(page.getByText('No entry', { exact: true })).toBeVisible();
  await expect(page.getByRole('meter', { name: 'Sample meter' })).toHaveAttribute('aria-valuenow', '100');
  await expect(page.getByRole('progressbar', { name: 'Sample progress' })).toHaveAttribute('aria-valuenow', '7');
});
