import { expect, test } from '../support/fixtures';
import { callApi, newFolder, newNote, rowNames } from './notes-tree-seed';

test.describe('notes tree', () => {
  test('shows folders and notes in the chosen order, and folders first survives a reload', async ({ page, signIn }) => {
    await signIn(page);
    const work = await newFolder(page, 'Work');
    await newFolder(page, 'archive');
    await newNote(page, 'banana');
    await newNote(page, 'Apple');
    await newNote(page, 'cherry', work.id);
    await page.goto('/notes');
    await expect(page.getByText('No note open.')).toBeVisible();
    await expect.poll(() => rowNames(page)).toEqual(['archive', 'Work', 'Apple', 'banana']);

    await page.getByRole('button', { name: 'Sort notes' }).click();
    await page.getByRole('menuitemradio', { name: 'File name (Z to A)' }).click();
    await expect.poll(() => rowNames(page)).toEqual(['Work', 'archive', 'banana', 'Apple']);

    await page.getByRole('button', { name: 'Sort notes' }).click();
    await page.getByRole('menuitemcheckbox', { name: 'Folders First' }).click();
    await expect.poll(() => rowNames(page)).toEqual(['Work', 'banana', 'archive', 'Apple']);

    await page.reload();
    await expect.poll(() => rowNames(page)).toEqual(['Work', 'banana', 'archive', 'Apple']);
    await page.getByRole('button', { name: 'Sort notes' }).click();
    await expect(page.getByRole('menuitemcheckbox', { name: 'Folders First' })).toHaveAttribute('aria-checked', 'false');
    await expect(page.getByRole('menuitemradio', { name: 'File name (Z to A)' })).toHaveAttribute('aria-checked', 'true');
    await page.keyboard.press('Escape');

    // Opening a folder by keyboard shows its notes; Left closes it again.
    await page.getByRole('treeitem', { name: 'Work' }).focus();
    await page.keyboard.press('ArrowRight');
    await expect(page.getByRole('treeitem', { name: 'cherry' })).toBeVisible();
    await page.keyboard.press('ArrowDown');
    await expect(page.getByRole('treeitem', { name: 'cherry' })).toBeFocused();
    await page.keyboard.press('Enter');
    await expect(page).toHaveURL(/\/notes\/[0-9a-f-]{36}$/);
    await page.getByRole('treeitem', { name: 'cherry' }).focus();
    await page.keyboard.press('ArrowLeft');
    await expect(page.getByRole('treeitem', { name: 'Work' })).toBeFocused();
    await page.keyboard.press('ArrowLeft');
    await expect(page.getByRole('treeitem', { name: 'cherry' })).toHaveCount(0);
    await page.keyboard.press('Shift+F10');
    await expect(page.getByRole('menuitem', { name: 'New subfolder' })).toBeVisible();
    await page.keyboard.press('Escape');
    await expect(page.getByRole('treeitem', { name: 'Work' })).toBeFocused();
  });

  test('creates notes and folders, renames them, and refuses a title that is taken', async ({ page, signIn }) => {
    await signIn(page);
    await newNote(page, 'Taken');
    await page.goto('/notes');
    await expect(page.getByRole('treeitem', { name: 'Taken' })).toBeVisible();

    await page.getByRole('button', { name: 'New folder' }).click();
    const folderName = page.getByLabel('Folder name');
    await expect(folderName).toBeFocused();
    await folderName.fill('Projects');
    await folderName.press('Enter');
    await expect(page.getByRole('treeitem', { name: 'Projects' })).toBeVisible();

    await page.getByRole('treeitem', { name: 'Projects' }).click({ button: 'right' });
    await page.getByRole('menuitem', { name: 'New note' }).click();
    await expect(page).toHaveURL(/\/notes\/[0-9a-f-]{36}$/);
    const projects = page.getByRole('treeitem', { name: 'Projects' });
    await expect(projects).toHaveAttribute('aria-expanded', 'true');
    const untitled = projects.getByRole('treeitem', { name: 'Untitled' });
    await expect(untitled).toBeVisible();

    await untitled.getByRole('button', { name: 'Options for Untitled' }).click();
    await page.getByRole('menuitem', { name: 'Rename' }).click();
    const title = page.getByRole('tree').getByLabel('Note title');
    await title.fill('Taken');
    await title.press('Enter');
    await expect(page.getByText('A note named “Taken” already exists. Pick another title.')).toBeVisible();
    await expect(page.getByRole('tree').getByLabel('Note title')).toHaveValue('Taken');
    await page.getByRole('tree').getByLabel('Note title').fill('Plans');
    await page.getByRole('tree').getByLabel('Note title').press('Enter');
    await expect(projects.getByRole('treeitem', { name: 'Plans' })).toBeVisible();
    await page.reload();
    await expect(page.getByRole('treeitem', { name: 'Plans' })).toBeVisible();
  });

  test('moves by drag and by "Move to...", retrying once on a stale version', async ({ page, signIn }) => {
    await signIn(page);
    const inbox = await newFolder(page, 'Inbox');
    const done = await newFolder(page, 'Done');
    const inner = await newFolder(page, 'Inner', done.id);
    const note = await newNote(page, 'Letter');
    await page.goto('/notes');
    await expect(page.getByRole('treeitem', { name: 'Letter' })).toBeVisible();

    // The tree knows the note at its first version; a change elsewhere makes that stale.
    await callApi(page, 'PATCH', `/api/notes/${note.id}`, { version: note.version, body: 'changed elsewhere' });
    await page.getByRole('treeitem', { name: 'Letter' }).getByRole('link').dragTo(page.getByRole('treeitem', { name: 'Inbox' }).locator('.tree-row').first());
    const inboxRow = page.getByRole('treeitem', { name: 'Inbox' });
    if ((await inboxRow.getAttribute('aria-expanded')) !== 'true') await inboxRow.locator('.tree-row').first().click();
    await expect(inboxRow.getByRole('treeitem', { name: 'Letter' })).toBeVisible();
    await expect.poll(async () => (await callApi(page, 'GET', `/api/notes/${note.id}`)).folderId).toBe(inbox.id);
    await expect(page.getByRole('alert').filter({ hasText: 'Could not move' })).toHaveCount(0);

    // A folder is never offered a place inside itself.
    await page.getByRole('treeitem', { name: 'Done' }).getByRole('button', { name: 'Options for Done' }).click();
    await page.getByRole('menuitem', { name: 'Move to...' }).click();
    const menu = page.getByRole('menu', { name: 'Move to' });
    await expect(menu.getByRole('menuitem')).toHaveText(['Move to Inbox']);
    await menu.getByRole('menuitem', { name: 'Move to Inbox' }).click();
    await expect(inboxRow.getByRole('treeitem', { name: 'Done' })).toBeVisible();
    await expect.poll(async () => (await callApi(page, 'GET', '/api/notes/tree')).folders.find((f: any) => f.id === done.id).parentId).toBe(inbox.id);
    expect(inner.id).toBeTruthy();

    // A move the server refuses is reported above the tree, and the note stays where the server has it.
    await callApi(page, 'DELETE', `/api/notes/${note.id}`);
    const letter = inboxRow.getByRole('treeitem', { name: 'Letter' });
    await letter.getByRole('button', { name: 'Options for Letter' }).click();
    await page.getByRole('menuitem', { name: 'Move to...' }).click();
    await page.getByRole('menu', { name: 'Move to' }).getByRole('menuitem', { name: 'Move to top level' }).click();
    await expect(page.getByRole('alert').filter({ hasText: /^Could not move: / })).toBeVisible();
    await expect(letter).toBeVisible();
  });

  test('a long run of notes builds only the rows near the view; Alt+N starts a new note', async ({ page, signIn }) => {
    await signIn(page);
    await page.evaluate(async () => {
      for (let start = 0; start < 160; start += 20) {
        await Promise.all(Array.from({ length: 20 }, (_, i) => fetch('/api/notes', {
          method: 'POST', headers: { 'Content-Type': 'application/json' },
          body: JSON.stringify({ folderId: null, title: `Row ${String(start + i).padStart(3, '0')}` }),
        })));
      }
    });
    await page.goto('/notes');
    await expect(page.getByRole('treeitem', { name: 'Row 000' })).toBeVisible();
    const built = () => page.locator('[role="tree"] [role="treeitem"]').count();
    // The first page (100 notes) is built whole; with the next page the run passes 150 and is windowed.
    expect(await built()).toBe(100);
    const scroller = page.locator('.notes-tree-scroll');
    await expect(async () => {
      await scroller.evaluate((box) => box.scrollTo(0, box.scrollHeight));
      await expect(page.getByRole('treeitem', { name: 'Row 159' })).toBeVisible({ timeout: 1000 });
    }).toPass();
    expect(await built()).toBeLessThan(100);
    await scroller.evaluate((box) => box.scrollTo(0, 0));
    await expect(page.getByRole('treeitem', { name: 'Row 000' })).toBeVisible();

    await page.getByRole('treeitem', { name: 'Row 000' }).focus();
    await page.keyboard.press('Alt+N');
    await expect(page).toHaveURL(/\/notes\/[0-9a-f-]{36}$/);
    await expect(page.getByRole('treeitem', { name: 'Untitled' })).toHaveCount(1);
  });
});
