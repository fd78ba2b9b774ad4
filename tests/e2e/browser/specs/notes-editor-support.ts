import { expect, type Page } from '@playwright/test';

export type StoredNote = { id: string; title: string; body: string; version: number };

/** Creates a note through the real API as the signed-in page. */
export async function createNote(page: Page, note: { title: string; body?: string }): Promise<StoredNote> {
  return page.evaluate(async ({ title, body }) => {
    const created = await fetch('/api/notes', {
      method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify({ folderId: null, title }),
    }).then((response) => response.json());
    if (body === undefined) return created;
    return fetch(`/api/notes/${created.id}`, {
      method: 'PATCH', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify({ version: created.version, body }),
    }).then((response) => response.json());
  }, note);
}

/** The note as the server has it now. */
export function storedNote(page: Page, id: string): Promise<StoredNote> {
  return page.evaluate((noteId) => fetch(`/api/notes/${noteId}`).then((response) => response.json()), id);
}

export const noteBody = (page: Page) => page.getByRole('textbox', { name: 'Note body' });
export const saveStatus = (page: Page) => page.locator('.note-editor-status');

/** Opens a note and waits until its body editor is shown. */
export async function openNote(page: Page, id: string): Promise<void> {
  await page.goto(`/notes/${id}`);
  await expect(noteBody(page)).toBeVisible();
}

/** Puts the cursor at the end of the first body line holding `text`. */
export async function cursorAtEndOf(page: Page, text: string): Promise<void> {
  await page.locator('.cm-line', { hasText: text }).first().click();
  await page.keyboard.press('End');
}
