import { expect, test } from '../support/fixtures';

// Labelled buttons show their label as a tooltip from the very first hover or keyboard focus.
test('a labelled button shows its tooltip on the first hover and on keyboard focus, and still acts on click', async ({ page, signIn }) => {
  await signIn(page);
  const collapse = page.getByRole('button', { name: 'Collapse navigation' });
  await expect(collapse).toBeVisible();
  await expect(page.getByRole('tooltip')).toHaveCount(0);

  await collapse.hover();
  const tooltip = page.getByRole('tooltip');
  await expect(tooltip).toHaveText('Collapse navigation');
  await expect(collapse).toHaveAttribute('aria-describedby', /.+/);
  await page.mouse.move(700, 500);
  await expect(tooltip).toHaveCount(0);

  await collapse.click();
  const expand = page.getByRole('button', { name: 'Expand navigation' });
  await expect(expand).toBeVisible();
  await expect(expand).toBeFocused();
  await page.mouse.move(700, 500);
  await page.keyboard.press('Shift+Tab');
  await page.keyboard.press('Tab');
  await expect(expand).toBeFocused();
  await expect(tooltip).toHaveText('Expand navigation');
  await page.keyboard.press('Escape');
  await expect(tooltip).toHaveCount(0);
});

test('the first keyboard focus on a labelled button opens its tooltip', async ({ page, signIn }) => {
  await signIn(page);
  const collapse = page.getByRole('button', { name: 'Collapse navigation' });
  await expect(collapse).toBeVisible();
  await collapse.focus();
  await page.keyboard.press('Shift+Tab');
  await page.keyboard.press('Tab');
  await expect(collapse).toBeFocused();
  await expect(page.getByRole('tooltip')).toHaveText('Collapse navigation');
});
