import { expect, test } from '../support/fixtures';
import { createNote, cursorAtEndOf, noteBody, openNote, saveStatus, storedNote } from './notes-editor-support';

test.describe('note editor saving', () => {
  test('text typed and reloaded at once is there after the reload', async ({ page, signIn }) => {
    await signIn(page);
    const note = await createNote(page, { title: 'Reload me', body: 'First line\n' });
    await openNote(page, note.id);
    await cursorAtEndOf(page, 'First line');
    await page.keyboard.type(' and more');
    await page.reload();
    await expect(noteBody(page)).toHaveText('First line and more');
    await expect(saveStatus(page)).toHaveText('Saved');
    await expect.poll(async () => (await storedNote(page, note.id)).body).toBe('First line and more\n');
  });

  test('edits that only the local copy holds when the page goes away come back and are saved', async ({ page, signIn }) => {
    await signIn(page);
    const note = await createNote(page, { title: 'Unsent', body: 'First line\n' });
    await openNote(page, note.id);
    // Every save of this page life fails as if the network were gone, the one sent on leaving too.
    await page.evaluate(() => {
      const send = window.fetch.bind(window);
      window.fetch = (input, init) => (init?.method === 'PATCH' ? Promise.reject(new TypeError('Failed to fetch')) : send(input, init));
    });
    await cursorAtEndOf(page, 'First line');
    await page.keyboard.type(' and more');
    await expect(saveStatus(page)).toHaveText('Could not save: Could not reach the server. Retrying…');
    await page.goto('about:blank');

    await openNote(page, note.id);
    await expect(noteBody(page)).toHaveText('First line and more');
    await expect(page.getByText('Restored edits that had not been saved.')).toBeVisible();
    await expect(saveStatus(page)).toHaveText('Saved');
    expect((await storedNote(page, note.id)).body).toBe('First line and more\n');
    await expect
      .poll(() => page.evaluate((id) => localStorage.getItem(`morvantile:notes:unsaved:${id}`), note.id))
      .toBeNull();
  });

  test('a title taken by another note is refused while the body of the same batch saves', async ({ page, signIn }) => {
    await signIn(page);
    await createNote(page, { title: 'Taken title' });
    const note = await createNote(page, { title: 'Free title', body: 'Body\n' });
    await openNote(page, note.id);
    const title = page.getByRole('textbox', { name: 'Note title' });
    await title.fill('Taken title');
    await cursorAtEndOf(page, 'Body');
    await page.keyboard.type(' saved');
    await expect(page.getByRole('alert').filter({ hasText: /already/i })).toBeVisible();
    await expect(saveStatus(page)).toHaveText('Saved');
    const stored = await storedNote(page, note.id);
    expect(stored).toMatchObject({ title: 'Free title', body: 'Body saved\n' });
    await expect(title).toHaveValue('Free title');
  });

  test('Enter in the title moves to the body, and mod+k in the body reaches the shortcuts', async ({ page, signIn, saveSettings }) => {
    await signIn(page);
    // mod+k is bound to the shortcuts dialog here, so what it reaches shows on the page.
    await saveSettings(page, { keyboard: { overrides: { 'app.search.open': [], 'app.help': ['mod+k'] } } });
    const note = await createNote(page, { title: 'Keys', body: 'Text\n' });
    await openNote(page, note.id);
    await page.getByRole('textbox', { name: 'Note title' }).press('Enter');
    await expect(noteBody(page)).toBeFocused();
    await page.keyboard.type('typed ');
    await page.keyboard.press('ControlOrMeta+k');
    await expect(page.getByRole('dialog', { name: 'Keyboard shortcuts' })).toBeVisible();
    // The dialog hides the page from the accessibility tree; the editor's text is read directly.
    await expect(page.locator('.cm-content')).toHaveText('typed Text');
  });

  test('a note in the trash shows that it is not found', async ({ page, signIn }) => {
    await signIn(page);
    const note = await createNote(page, { title: 'Gone' });
    await page.evaluate((id) => fetch(`/api/notes/${id}`, { method: 'DELETE' }), note.id);
    await page.goto(`/notes/${note.id}`);
    await expect(page.getByRole('heading', { name: 'Note not found' })).toBeVisible();
    await expect(page.getByText('This note no longer exists, or it is in the trash.')).toBeVisible();
    await expect(page.getByRole('link', { name: 'Notes' }).last()).toHaveAttribute('href', '/notes');
  });
});
