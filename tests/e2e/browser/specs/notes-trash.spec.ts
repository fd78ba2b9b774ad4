import { expect, test } from '../support/fixtures';
import { callApi, newFolder, newNote } from './notes-tree-seed';

test.describe('notes trash', () => {
  test('a note moved to the trash comes back with Undo', async ({ page, signIn }) => {
    await signIn(page);
    await newNote(page, 'Keep me');
    await page.goto('/notes');
    const row = page.getByRole('treeitem', { name: 'Keep me' });
    await row.getByRole('button', { name: 'Options for Keep me' }).click();
    await page.getByRole('menuitem', { name: 'Move to trash' }).click();
    await expect(row).toHaveCount(0);
    const toast = page.getByRole('region', { name: 'Undo' });
    await expect(toast.getByText('Moved "Keep me" to the trash.')).toBeVisible();
    await toast.getByRole('button', { name: 'Undo' }).click();
    await expect(page.getByRole('treeitem', { name: 'Keep me' })).toBeVisible();
    expect((await callApi(page, 'GET', '/api/notes/trash?limit=50')).items).toEqual([]);
  });

  test('restores a folder with its notes, purges, and empties the trash', async ({ page, signIn }) => {
    await signIn(page);
    const box = await newFolder(page, 'Box');
    await newFolder(page, 'Inner', box.id);
    await newNote(page, 'Inside', box.id);
    await newNote(page, '', null);
    const loose = await newNote(page, 'Loose');
    await newNote(page, 'Second');
    await page.goto('/notes');
    const boxRow = page.getByRole('treeitem', { name: 'Box' });
    await boxRow.locator('.tree-row').first().click({ button: 'right' });
    await page.getByRole('menuitem', { name: 'Move to trash' }).click();
    await expect(page.getByRole('region', { name: 'Undo' }).getByText('Moved folder "Box" to the trash.')).toBeVisible();
    for (const title of ['Untitled', 'Loose', 'Second']) {
      const row = page.getByRole('treeitem', { name: title });
      await row.getByRole('button', { name: `Options for ${title}` }).click();
      await page.getByRole('menuitem', { name: 'Move to trash' }).click();
      await expect(row).toHaveCount(0);
    }

    await page.getByRole('button', { name: 'Trash', exact: true }).click();
    await expect(page.getByRole('heading', { name: 'Trash', level: 1 })).toBeVisible();
    const folders = page.getByRole('region', { name: 'Folders' });
    await expect(folders.getByRole('listitem')).toHaveCount(1);
    await expect(folders.getByText(/^Deleted .+ · 1 note, 1 subfolder$/)).toBeVisible();
    const notes = page.getByRole('region', { name: 'Notes' });
    await expect(notes.getByRole('listitem')).toHaveCount(3);
    await expect(notes.getByText('Untitled')).toBeVisible();

    // Restoring the folder brings its note back into the tree.
    await folders.getByRole('button', { name: 'Restore' }).click();
    await expect(page.getByText('Restored the folder "Box" with what was trashed together with it.')).toBeVisible();
    await expect(page.getByRole('treeitem', { name: 'Box' })).toHaveAttribute('aria-expanded', 'true');
    await expect(page.getByRole('treeitem', { name: 'Inside' })).toBeVisible();
    await expect(page.getByRole('treeitem', { name: 'Inner' })).toBeVisible();

    // Restoring a note links to it.
    const looseRow = notes.getByRole('listitem').filter({ hasText: 'Loose' });
    await looseRow.getByRole('button', { name: 'Restore' }).click();
    await expect(page.getByRole('status').getByRole('link', { name: 'Loose.' })).toHaveAttribute('href', `/notes/${loose.id}`);

    const secondRow = notes.getByRole('listitem').filter({ hasText: 'Second' });
    await secondRow.getByRole('button', { name: 'Delete permanently' }).click();
    const question = page.getByRole('alertdialog');
    await expect(question).toContainText('Delete the note "Second"?');
    await question.getByRole('button', { name: 'Delete note' }).click();
    await expect(secondRow).toHaveCount(0);

    await page.getByRole('button', { name: 'Empty trash' }).click();
    await expect(page.getByRole('alertdialog')).toContainText('Delete 1 note in the trash?');
    await page.getByRole('alertdialog').getByRole('button', { name: 'Empty trash' }).click();
    await expect(page.getByText('The trash is empty.')).toBeVisible();
    expect((await callApi(page, 'GET', '/api/notes/trash?limit=50')).items).toEqual([]);
  });
});
