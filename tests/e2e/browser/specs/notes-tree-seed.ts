import { expect, type Page } from '@playwright/test';

/** Calls the API as the signed-in page and answers the parsed body. */
export async function callApi<T = any>(page: Page, method: string, path: string, body?: unknown): Promise<T> {
  const answer = await page.evaluate(async ({ method, path, body }) => {
    const response = await fetch(path, {
      method,
      headers: body === undefined ? {} : { 'Content-Type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const text = await response.text();
    return { status: response.status, text };
  }, { method, path, body });
  expect(answer.status, `${method} ${path}: ${answer.text}`).toBeLessThan(300);
  return (answer.text ? JSON.parse(answer.text) : undefined) as T;
}

export const newFolder = (page: Page, name: string, parentId: string | null = null) =>
  callApi<{ id: string }>(page, 'POST', '/api/note-folders', { name, parentId });

export const newNote = (page: Page, title: string, folderId: string | null = null) =>
  callApi<{ id: string; version: number }>(page, 'POST', '/api/notes', { title, folderId });

/** The tree's rows as their accessible names, in the order shown. */
export const rowNames = (page: Page) =>
  page.locator('[role="tree"] [role="treeitem"]').evaluateAll((rows) => rows.map((row) => row.getAttribute('aria-label')));
