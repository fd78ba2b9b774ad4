import type { Browser, Page } from '@playwright/test';
import { expect, test } from '../support/fixtures';
import { createNote, cursorAtEndOf, noteBody, openNote, saveStatus, storedNote } from './notes-editor-support';

const BODY = 'alpha\n\nbeta\n\ngamma\n';

/** A second browser window (its own context) of the same account, showing the same note. */
async function secondWriter(browser: Browser, first: Page, noteId: string): Promise<Page> {
  const context = await browser.newContext({ baseURL: new URL(first.url()).origin });
  await context.addCookies(await first.context().cookies());
  const page = await context.newPage();
  await openNote(page, noteId);
  return page;
}

test.describe('two writers of one note', () => {
  test('edits of different paragraphs merge without a banner', async ({ page, browser, signIn }) => {
    await signIn(page);
    const note = await createNote(page, { title: 'Merged', body: BODY });
    await openNote(page, note.id);
    const other = await secondWriter(browser, page, note.id);

    await cursorAtEndOf(page, 'alpha');
    await page.keyboard.type(' from the first');
    await expect(saveStatus(page)).toHaveText('Saved');
    await expect.poll(async () => (await storedNote(page, note.id)).body).toContain('alpha from the first');

    await cursorAtEndOf(other, 'gamma');
    await other.keyboard.type(' from the second');
    const merged = 'alpha from the first\n\nbeta\n\ngamma from the second\n';
    await expect(noteBody(other)).toHaveText(merged.replace(/\n/g, ''));
    await expect(saveStatus(other)).toHaveText('Saved');
    await expect(other.getByText('This note was changed somewhere else', { exact: false })).toHaveCount(0);
    expect((await storedNote(page, note.id)).body).toBe(merged);

    await page.reload();
    await expect(noteBody(page)).toHaveText(merged.replace(/\n/g, ''));
    await other.context().close();
  });

  test('edits of the same line show the banner, send nothing, and Load latest takes the other text', async ({ page, browser, signIn }) => {
    await signIn(page);
    const note = await createNote(page, { title: 'Clash', body: BODY });
    await openNote(page, note.id);
    const other = await secondWriter(browser, page, note.id);

    await cursorAtEndOf(page, 'beta');
    await page.keyboard.type(' first');
    await expect(saveStatus(page)).toHaveText('Saved');
    await expect.poll(async () => (await storedNote(page, note.id)).body).toContain('beta first');

    let patches = 0;
    other.on('request', (request) => {
      if (request.method() === 'PATCH') patches++;
    });
    await cursorAtEndOf(other, 'beta');
    await other.keyboard.type(' second');
    const banner = other.getByRole('alert').filter({ hasText: 'This note was changed somewhere else' });
    await expect(banner).toBeVisible();
    await expect(saveStatus(other)).toHaveText('Not saved: changed elsewhere');
    const sentBeforeMore = patches;
    await other.keyboard.type(' and more');
    await other.waitForTimeout(1500);
    expect(patches).toBe(sentBeforeMore);
    await expect(noteBody(other)).toContainText('beta second and more');

    await banner.getByRole('button', { name: 'Load latest (discard my changes)' }).click();
    await expect(banner).toBeHidden();
    await expect(noteBody(other)).toHaveText('alphabeta firstgamma');
    await expect(saveStatus(other)).toHaveText('Saved');
    expect((await storedNote(page, note.id)).body).toBe('alpha\n\nbeta first\n\ngamma\n');
    await other.context().close();
  });

  test('Overwrite with mine replaces the other text with the local one', async ({ page, browser, signIn }) => {
    await signIn(page);
    const note = await createNote(page, { title: 'Mine wins', body: BODY });
    await openNote(page, note.id);
    const other = await secondWriter(browser, page, note.id);

    await cursorAtEndOf(page, 'beta');
    await page.keyboard.type(' first');
    await expect.poll(async () => (await storedNote(page, note.id)).body).toContain('beta first');
    await cursorAtEndOf(other, 'beta');
    await other.keyboard.type(' second');
    const banner = other.getByRole('alert').filter({ hasText: 'This note was changed somewhere else' });
    await banner.getByRole('button', { name: 'Overwrite with mine' }).click();
    await expect(saveStatus(other)).toHaveText('Saved');
    expect((await storedNote(page, note.id)).body).toBe('alpha\n\nbeta second\n\ngamma\n');
    await other.context().close();
  });
});
