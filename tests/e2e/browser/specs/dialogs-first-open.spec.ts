import { ADMIN_EMAIL, expect, test } from '../support/fixtures';

// Dialogs whose code loads when first opened still take focus and give it back on closing.
test('the "Add to dashboard" dialog returns focus to its button on the first and later openings', async ({ page, signIn }) => {
  await signIn(page);
  await page.getByRole('button', { name: 'Customize dashboard' }).last().click();
  const add = page.getByRole('button', { name: 'Add to dashboard' });
  const dialog = page.getByRole('dialog', { name: 'Add to dashboard' });
  for (const close of ['Escape', 'button'] as const) {
    await add.focus();
    await page.keyboard.press('Enter');
    await expect(dialog).toBeVisible();
    await expect(dialog.locator(':focus')).toHaveCount(1);
    if (close === 'Escape') await page.keyboard.press('Escape');
    else await dialog.getByRole('button', { name: 'Close' }).click();
    await expect(dialog).toHaveCount(0);
    await expect(add).toBeFocused();
  }
});

test('the shortcuts dialog opened by its key returns focus to where it was', async ({ page, signIn }) => {
  await signIn(page);
  const customize = page.getByRole('button', { name: 'Customize dashboard' }).last();
  await customize.focus();
  await page.keyboard.press('?');
  const dialog = page.getByRole('dialog', { name: 'Keyboard shortcuts' });
  await expect(dialog).toBeVisible();
  await expect(dialog.getByRole('link', { name: 'Change shortcuts' })).toBeVisible();
  await page.keyboard.press('Escape');
  await expect(dialog).toHaveCount(0);
  await expect(customize).toBeFocused();
});

test('the confirmation dialog returns focus to the button that asked', async ({ page, signIn }) => {
  await signIn(page, ADMIN_EMAIL);
  await page.goto('/admin/ui-components');
  const ask = page.getByRole('button', { name: 'Delete the example note' });
  const dialog = page.getByRole('alertdialog', { name: 'Delete the note "Groceries"?' });
  for (const answer of ['Keep note', 'Delete note']) {
    await ask.focus();
    await page.keyboard.press('Enter');
    await expect(dialog.getByRole('button', { name: 'Keep note' })).toBeFocused();
    await dialog.getByRole('button', { name: answer }).press('Enter');
    await expect(dialog).toHaveCount(0);
    await expect(ask).toBeFocused();
  }
});
