import { expect, test } from '../support/fixtures';
import { callApi, newNote } from './notes-tree-seed';

test('tags page adds, renames, recolours and deletes tags', async ({ page, signIn }) => {
  await signIn(page);
  const note = await newNote(page, 'Tagged');
  await callApi(page, 'PATCH', `/api/notes/${note.id}`, { version: note.version, tags: ['kept'] });
  await page.goto('/notes/tags');
  await expect(page.getByRole('heading', { name: 'Tags', level: 1 })).toBeVisible();
  const tagList = page.getByRole('region', { name: 'All tags' });
  await expect(tagList.getByRole('listitem', { name: 'kept' })).toContainText('1 note');

  const add = page.getByRole('button', { name: 'Add tag' });
  const name = page.getByPlaceholder('New tag');
  await expect(add).toBeDisabled();
  await name.fill('two words');
  await add.click();
  await expect(page.getByText('Tags cannot contain spaces.')).toBeVisible();
  await name.fill('  #Reading ');
  await add.click();
  const reading = tagList.getByRole('listitem', { name: 'reading' });
  await expect(reading).toContainText('0 notes');

  await reading.getByRole('button', { name: 'Rename' }).click();
  await reading.getByLabel('Tag name').fill('books');
  await reading.getByRole('button', { name: 'Save name' }).click();
  const books = tagList.getByRole('listitem', { name: 'books' });
  await expect(books).toBeVisible();

  await books.getByLabel('Color of books').fill('#ff0000');
  await expect.poll(async () => (await callApi(page, 'GET', '/api/note-tags?limit=50')).items.find((t: any) => t.name === 'books')?.color)
    .toBe('#ff0000');

  const kept = tagList.getByRole('listitem', { name: 'kept' });
  await kept.getByRole('button', { name: 'Delete' }).click();
  const question = page.getByRole('alertdialog');
  await expect(question).toContainText('Delete the tag "kept"?');
  await expect(question).toContainText('It will be removed from 1 note.');
  await question.getByRole('button', { name: 'Delete tag' }).click();
  await expect(kept).toHaveCount(0);
  expect((await callApi(page, 'GET', `/api/notes/${note.id}`)).tags).toEqual([]);

  await books.getByRole('button', { name: 'Delete' }).click();
  await page.getByRole('alertdialog').getByRole('button', { name: 'Delete tag' }).click();
  await expect(page.getByText('No tags yet.')).toBeVisible();
});
