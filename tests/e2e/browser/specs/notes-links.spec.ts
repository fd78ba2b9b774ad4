import { expect, test } from '../support/fixtures';
import { createNote, cursorAtEndOf, noteBody, openNote, saveStatus, storedNote } from './notes-editor-support';

test.describe('note links', () => {
  test('a mention typed with completion follows a rename of its target, and shows in backlinks', async ({ page, signIn }) => {
    await signIn(page);
    const target = await createNote(page, { title: 'Garden plan', body: '# Beds\n\nText\n' });
    const source = await createNote(page, { title: 'Diary', body: 'Today\n' });
    await openNote(page, source.id);
    await cursorAtEndOf(page, 'Today');
    await page.keyboard.type(' see @Garden');
    const option = page.getByRole('option', { name: /Garden plan/ });
    await expect(option).toBeVisible();
    await page.keyboard.press('Enter');
    await expect(saveStatus(page)).toHaveText('Saved');
    await expect.poll(async () => (await storedNote(page, source.id)).body).toBe(`Today see @[${target.id}]\n`);

    await page.keyboard.press('Home');
    const chip = noteBody(page).locator('.note-mention');
    await expect(chip).toHaveText('@Garden plan');
    await expect(chip).toHaveAttribute('aria-label', 'Link to note Garden plan');

    await page.evaluate(async ({ id, version }) => {
      await fetch(`/api/notes/${id}`, {
        method: 'PATCH', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify({ version, title: 'Vegetable plan' }),
      });
    }, { id: target.id, version: target.version });
    await page.reload();
    await expect(noteBody(page).locator('.note-mention')).toHaveText('@Vegetable plan');

    await noteBody(page).locator('.note-mention').click();
    await expect(page).toHaveURL(new RegExp(`/notes/${target.id}$`));
    await page.getByRole('button', { name: 'Show note sidebar' }).click();
    await page.getByRole('tab', { name: 'Backlinks' }).click();
    await expect(page.getByRole('heading', { name: 'Linked references (1)' })).toBeVisible();
    await expect(page.getByRole('complementary', { name: 'Note sidebar' }).getByRole('link', { name: 'Diary' })).toBeVisible();
    await page.getByRole('tab', { name: 'Outline' }).click();
    await expect(page.getByRole('complementary', { name: 'Note sidebar' }).getByRole('link', { name: 'Beds' })).toBeVisible();
  });

  test('a trashed target shows as such, and "Link" turns a plain mention into a link', async ({ page, signIn }) => {
    await signIn(page);
    const target = await createNote(page, { title: 'Budget' });
    const plain = await createNote(page, { title: 'Shopping', body: 'Keep to the budget this week.\n' });
    const linked = await createNote(page, { title: 'Linked', body: `See @[${target.id}|money]\n` });

    await openNote(page, target.id);
    await page.getByRole('button', { name: 'Show note sidebar' }).click();
    await page.getByRole('tab', { name: 'Backlinks' }).click();
    await expect(page.getByRole('heading', { name: 'Unlinked references (1)' })).toBeVisible();
    await page.getByRole('button', { name: 'Link', exact: true }).click();
    await expect(page.getByRole('heading', { name: 'Linked references (2)' })).toBeVisible();
    expect((await storedNote(page, plain.id)).body).toBe(`Keep to the @[${target.id}|budget] this week.\n`);

    await page.evaluate((id) => fetch(`/api/notes/${id}`, { method: 'DELETE' }), target.id);
    await openNote(page, linked.id);
    const chip = noteBody(page).locator('.note-mention');
    await expect(chip).toHaveAttribute('data-state', 'trashed');
    await expect(chip).toHaveAttribute('title', 'This note is in the trash');
    await chip.click();
    await expect(page).toHaveURL(/\/notes\/trash$/);
  });
});
