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

  test('a title over 200 characters is kept and named under the title, never sent, and the body still saves', async ({ page, signIn }) => {
    await signIn(page);
    const note = await createNote(page, { title: 'Short', body: 'Body\n' });
    await openNote(page, note.id);
    const patches: string[] = [];
    page.on('request', (request) => request.method() === 'PATCH' && patches.push(request.postData() ?? ''));
    const long = 'Long title '.repeat(19);
    expect(long.length).toBe(209);
    const title = page.getByRole('textbox', { name: 'Note title' });
    await title.fill(long);
    const problem = page.getByRole('alert').filter({ hasText: 'A title is at most 200 characters.' });
    await expect(problem).toBeVisible();
    await expect(title).toHaveAttribute('aria-invalid', 'true');
    await cursorAtEndOf(page, 'Body');
    await page.keyboard.type(' saved');
    await expect(saveStatus(page)).toHaveText('Could not save: A title is at most 200 characters.');
    await expect.poll(async () => (await storedNote(page, note.id)).body).toBe('Body saved\n');
    await page.waitForTimeout(3000);
    expect(patches.length).toBeLessThanOrEqual(2);
    expect(patches.some((body) => body.includes(long))).toBe(false);
    // Leaving the field keeps the typed title, and so does a reload.
    await expect(title).toHaveValue(long);
    await page.reload();
    await expect(page.getByRole('textbox', { name: 'Note title' })).toHaveValue(long);
    await expect(problem).toBeVisible();
    expect((await storedNote(page, note.id)).title).toBe('Short');
  });

  test('a body over the limit is kept, the reason stays in view at the typing, and the title still saves', async ({ page, signIn }) => {
    test.setTimeout(120_000);
    await signIn(page);
    await page.setViewportSize({ width: 1280, height: 600 });
    const note = await createNote(page, { title: 'Big', body: 'Start\n' });
    await openNote(page, note.id);
    const patches: string[] = [];
    page.on('request', (request) => request.method() === 'PATCH' && patches.push(request.postData() ?? ''));
    await cursorAtEndOf(page, 'Start');
    await page.keyboard.insertText(`\n${'0123456789'.repeat(100_000)}`);
    await page.keyboard.press('ControlOrMeta+End');
    await page.keyboard.type(' end');
    const problem = page.getByRole('alert').filter({ hasText: 'A note is at most 1000 kB of text.' });
    await expect(problem).toBeInViewport();
    await page.getByRole('textbox', { name: 'Note title' }).fill('Big and named');
    await expect.poll(async () => (await storedNote(page, note.id)).title).toBe('Big and named');
    expect((await storedNote(page, note.id)).body).toBe('Start\n');
    expect(patches.every((body) => body.length < 1_000_000)).toBe(true);
    await page.keyboard.press('ControlOrMeta+End');
    await expect(problem).toBeInViewport();
    await expect(saveStatus(page)).toHaveText('Could not save: A note is at most 1000 kB of text.');

    // Shortening the body saves it.
    await noteBody(page).click();
    await page.keyboard.press('ControlOrMeta+a');
    await page.keyboard.type('Short again');
    await expect(saveStatus(page)).toHaveText('Saved');
    await expect(problem).toHaveCount(0);
    expect((await storedNote(page, note.id)).body).toBe('Short again');
  });

  test('a third tab on a note that a second tab is editing loads the saved note, not the other tab\'s unsaved copy', async ({ page, signIn }) => {
    await signIn(page);
    const note = await createNote(page, { title: 'Shared', body: 'Saved text\n' });
    const second = await page.context().newPage();
    await openNote(second, note.id);
    // The second tab's saves never arrive, so its edits sit in the local copy.
    await second.evaluate(() => {
      const send = window.fetch.bind(window);
      window.fetch = (input, init) => (init?.method === 'PATCH' ? Promise.reject(new TypeError('Failed to fetch')) : send(input, init));
    });
    await cursorAtEndOf(second, 'Saved text');
    await second.keyboard.type(' typed in the second tab');
    await expect(saveStatus(second)).toHaveText(/Could not save/);
    await expect.poll(() => second.evaluate((id) => localStorage.getItem(`morvantile:notes:unsaved:${id}`), note.id)).not.toBeNull();

    const third = await page.context().newPage();
    await openNote(third, note.id);
    await expect(noteBody(third)).toHaveText('Saved text');
    await expect(third.getByText('Restored edits that had not been saved.')).toHaveCount(0);
    await cursorAtEndOf(third, 'Saved text');
    await third.keyboard.type(' and the third');
    await expect(saveStatus(third)).toHaveText('Saved');
    await expect(third.getByText(/changed somewhere else/)).toHaveCount(0);
    expect((await storedNote(third, note.id)).body).toBe('Saved text and the third\n');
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
