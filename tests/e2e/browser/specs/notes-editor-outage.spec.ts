import { expect, test } from '../support/fixtures';
import { createNote, cursorAtEndOf, noteBody, openNote, saveStatus, storedNote } from './notes-editor-support';

test('typing while the server is stopped retries, then saves everything once it is back', async ({ page, server, signIn }) => {
  await signIn(page);
  const note = await createNote(page, { title: 'Outage', body: 'Before\n' });
  await openNote(page, note.id);
  const patches: string[] = [];
  page.on('request', (request) => {
    if (request.method() === 'PATCH') patches.push(request.url());
  });

  const restart = await server.interrupt();
  try {
    await cursorAtEndOf(page, 'Before');
    await page.keyboard.type(' during the outage');
    await expect(saveStatus(page)).toHaveText('Could not save: Could not reach the server. Retrying…');
    await page.keyboard.press('Enter');
    await page.keyboard.type('more while it is down');
    await expect.poll(() => patches.length, { timeout: 15_000 }).toBeGreaterThanOrEqual(3);
    await expect(noteBody(page)).toHaveText('Before during the outagemore while it is down');
  } finally {
    await restart();
  }

  // The next attempt may wait out a back-off of up to 15 seconds.
  await expect(saveStatus(page)).toHaveText('Saved', { timeout: 35_000 });
  expect((await storedNote(page, note.id)).body).toBe('Before during the outage\nmore while it is down\n');
});
