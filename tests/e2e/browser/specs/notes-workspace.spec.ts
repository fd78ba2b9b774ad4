import { expect, test } from '../support/fixtures';
import { createNote, noteBody, openNote, storedNote } from './notes-editor-support';

const tabNames = (page: import('@playwright/test').Page, list: string) =>
  page.getByRole('tablist', { name: list }).getByRole('tab').allInnerTexts();

test.describe('notes workspace', () => {
  test('three notes in two groups come back after a reload, and the address follows the focused group', async ({ page, signIn }) => {
    await signIn(page);
    const first = await createNote(page, { title: 'First', body: 'one\n' });
    const second = await createNote(page, { title: 'Second', body: 'two\n' });
    const third = await createNote(page, { title: 'Third', body: 'three\n' });
    await openNote(page, first.id);
    await page.goto(`/notes/${second.id}`);
    await expect.poll(() => tabNames(page, 'Open notes')).toEqual(['First', 'Second']);

    await noteBody(page).click();
    await page.keyboard.press('Alt+Backslash');
    await expect(page.getByRole('region', { name: 'Group 2 of 2' })).toBeVisible();
    await page.locator('[data-tree-row]', { hasText: 'Third' }).click();
    await expect(page).toHaveURL(new RegExp(`/notes/${third.id}$`));
    await expect.poll(() => tabNames(page, 'Open notes, group 2')).toEqual(['Second', 'Third']);

    await page.reload();
    await expect.poll(() => tabNames(page, 'Open notes, group 1')).toEqual(['First', 'Second']);
    await expect.poll(() => tabNames(page, 'Open notes, group 2')).toEqual(['Second', 'Third']);
    await expect(page).toHaveURL(new RegExp(`/notes/${third.id}$`));

    await page.getByRole('region', { name: 'Group 1 of 2' }).getByRole('tab', { name: 'Second' }).click();
    await expect(page).toHaveURL(new RegExp(`/notes/${second.id}$`));
    // The same note active in both groups edits only in the focused one.
    const groupOne = page.getByRole('region', { name: 'Group 1 of 2' });
    const groupTwo = page.getByRole('region', { name: 'Group 2 of 2' });
    await groupTwo.getByRole('tab', { name: 'Second' }).click();
    await expect(groupOne.getByText('This note is also open in the focused group, so it is read-only here.')).toBeVisible();
    await expect(groupTwo.getByRole('textbox', { name: 'Note body' })).toBeVisible();
    await groupOne.getByRole('button', { name: 'Edit here' }).click();
    await expect(groupOne.getByRole('textbox', { name: 'Note body' })).toBeVisible();
    await expect(groupTwo.getByRole('button', { name: 'Edit here' })).toBeVisible();
  });

  test('closing the only tab leaves "No note open." at /notes, and a trashed note closes its tabs', async ({ page, signIn }) => {
    await signIn(page);
    const note = await createNote(page, { title: 'Lonely', body: 'x\n' });
    const other = await createNote(page, { title: 'Other', body: 'y\n' });
    await openNote(page, note.id);
    await page.getByRole('button', { name: 'Close Lonely' }).click();
    await expect(page.getByText('No note open.')).toBeVisible();
    await expect(page).toHaveURL(/\/notes$/);

    await openNote(page, other.id);
    await page.locator('[data-tree-row]', { hasText: 'Other' }).click({ button: 'right' });
    await page.getByRole('menuitem', { name: 'Move to trash' }).click();
    await expect(page.getByText('No note open.')).toBeVisible();
    await expect(page.getByRole('tablist', { name: 'Open notes' }).getByRole('tab')).toHaveCount(0);
  });

  test('the quick switcher opens and creates notes, and note search finds text with its words marked', async ({ page, signIn }) => {
    await signIn(page);
    const garden = await createNote(page, { title: 'Garden plan', body: 'Dig the compost heap by the shed.\n' });
    await createNote(page, { title: 'Budget', body: 'Money\n' });
    await openNote(page, garden.id);

    await noteBody(page).click();
    await page.keyboard.press('Control+o');
    const switcher = page.getByRole('combobox', { name: 'Quick switcher' });
    await switcher.fill('budg');
    await expect(page.getByRole('option', { name: 'Budget' })).toBeVisible();
    await page.keyboard.press('Enter');
    await expect(page.getByRole('tablist', { name: 'Open notes' }).getByRole('tab', { name: 'Budget' })).toHaveAttribute('aria-selected', 'true');

    await page.keyboard.press('Control+o');
    await switcher.fill('Shopping list');
    await page.getByRole('option', { name: 'Create “Shopping list”' }).click();
    await expect(page.getByRole('tablist', { name: 'Open notes' }).getByRole('tab', { name: 'Shopping list' })).toBeVisible();

    await page.keyboard.press('Control+Shift+F');
    const search = page.getByRole('combobox', { name: 'Search notes' });
    await expect(page.getByText('Type to search every note.')).toBeVisible();
    await search.fill('comp');
    const hit = page.getByRole('option', { name: /Garden plan/ });
    await expect(hit).toBeVisible();
    await expect(hit.locator('mark')).toHaveText('compost');
    await search.fill('zzyzx');
    await expect(page.getByText('No notes match “zzyzx”.')).toBeVisible();
    await search.fill('heap');
    await expect(hit.locator('mark')).toHaveText('heap');
    await page.keyboard.press('Enter');
    await expect(page).toHaveURL(new RegExp(`/notes/${garden.id}$`));
    await page.keyboard.press('Control+Shift+F');
    await expect(page.getByRole('option', { name: 'heap' })).toBeVisible();
  });

  test('the tab menu pins and splits, and the divider between groups moves with the keys', async ({ page, signIn }) => {
    await signIn(page);
    const first = await createNote(page, { title: 'Alpha', body: 'a\n' });
    await createNote(page, { title: 'Beta', body: 'b\n' });
    await openNote(page, first.id);
    await page.getByRole('tab', { name: 'Alpha' }).click({ button: 'right' });
    await page.getByRole('menuitem', { name: 'Pin' }).click();
    await expect(page.getByRole('button', { name: 'Close Alpha' })).toHaveCount(0);
    await page.locator('[data-tree-row]', { hasText: 'Beta' }).click();
    await expect.poll(() => tabNames(page, 'Open notes')).toEqual(['Alpha', 'Beta']);
    await page.getByRole('button', { name: 'Go back' }).click();
    await expect(page.getByRole('tab', { name: 'Alpha' })).toHaveAttribute('aria-selected', 'true');
    await page.getByRole('button', { name: 'Go forward' }).click();
    await expect(page.getByRole('tab', { name: 'Beta' })).toHaveAttribute('aria-selected', 'true');
    await expect(page.getByRole('button', { name: 'Go forward' })).toBeDisabled();

    await page.getByRole('tab', { name: 'Beta' }).click({ button: 'right' });
    await page.getByRole('menuitem', { name: 'Split down' }).click();
    const divider = page.getByRole('separator', { name: 'Resize groups' });
    await expect(divider).toHaveAttribute('aria-valuenow', '50');
    await divider.focus();
    await page.keyboard.press('ArrowDown');
    await expect(divider).toHaveAttribute('aria-valuenow', '53');
    await page.keyboard.press('Shift+ArrowUp');
    await expect(divider).toHaveAttribute('aria-valuenow', '43');
    await page.keyboard.press('End');
    await expect(divider).toHaveAttribute('aria-valuenow', '92');
    await divider.dblclick();
    await expect(divider).toHaveAttribute('aria-valuenow', '50');
  });

  test('the sidebar\'s Note tab adds aliases and tags that the note saves', async ({ page, signIn }) => {
    await signIn(page);
    const note = await createNote(page, { title: 'Garden plan', body: 'x\n' });
    await openNote(page, note.id);
    await page.getByRole('button', { name: 'Show note sidebar' }).click();
    await page.getByRole('tab', { name: 'Note' }).click();
    const aliases = page.getByRole('textbox', { name: 'Aliases' });
    await aliases.fill('  Beds  ');
    await aliases.press('Enter');
    await aliases.fill('garden PLAN');
    await aliases.press('Enter');
    await expect(page.locator('#chip-field-aliases-error')).toHaveText("That is already the note's title.");
    await aliases.fill('beds');
    await aliases.press(',');
    await expect(page.locator('#chip-field-aliases-error')).toHaveText('“beds” is already an alias.');
    await aliases.press('Escape');
    const tags = page.getByRole('textbox', { name: 'Tags' });
    await tags.fill('#Outdoors');
    await tags.press('Enter');
    await expect.poll(async () => {
      const stored = await storedNote(page, note.id) as unknown as { aliases: string[]; tags: string[] };
      return [stored.aliases, stored.tags];
    }).toEqual([['Beds'], ['outdoors']]);
  });

  test('a tab dragged to a group\'s edge opens a split there, and onto another bar moves there', async ({ page, signIn }) => {
    await signIn(page);
    const alpha = await createNote(page, { title: 'Alpha', body: 'a\n' });
    const beta = await createNote(page, { title: 'Beta', body: 'b\n' });
    await openNote(page, alpha.id);
    await page.goto(`/notes/${beta.id}`);
    await expect.poll(() => tabNames(page, 'Open notes')).toEqual(['Alpha', 'Beta']);

    const body = page.locator('.note-group-body');
    const box = (await body.boundingBox())!;
    await page.getByRole('tab', { name: 'Beta' }).dragTo(body, { targetPosition: { x: box.width - 8, y: box.height / 2 } });
    await expect.poll(() => tabNames(page, 'Open notes, group 2')).toEqual(['Beta']);
    await expect.poll(() => tabNames(page, 'Open notes, group 1')).toEqual(['Alpha']);

    await page.getByRole('tab', { name: 'Alpha' }).dragTo(page.getByRole('tablist', { name: 'Open notes, group 2' }), { targetPosition: { x: 2, y: 5 } });
    await expect.poll(() => tabNames(page, 'Open notes')).toEqual(['Alpha', 'Beta']);
  });

  test('stacked tabs show the other notes as strips that open on click', async ({ page, signIn }) => {
    await signIn(page);
    const alpha = await createNote(page, { title: 'Alpha', body: 'a\n' });
    const beta = await createNote(page, { title: 'Beta', body: 'b\n' });
    await openNote(page, alpha.id);
    await page.goto(`/notes/${beta.id}`);
    await page.getByRole('button', { name: 'Group menu' }).click();
    await page.getByRole('menuitemcheckbox', { name: 'Stacked tabs' }).click();
    await expect(page.locator('.note-stack-title')).toHaveText('Beta');
    await page.locator('.note-stack-strip', { hasText: 'Alpha' }).click();
    await expect(page.locator('.note-stack-title')).toHaveText('Alpha');
    await expect(page).toHaveURL(new RegExp(`/notes/${alpha.id}$`));
  });
});
