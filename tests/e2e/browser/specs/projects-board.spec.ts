import type { Page } from '@playwright/test';
import { expect, test } from '../support/fixtures';
import { callApi } from './notes-tree-seed';

type Board = { id: string; statuses: string[]; items: { id: string; title: string; status: string; position: number }[] };

async function seedBoard(page: Page, cards: Record<string, string[]>) {
  const project = await callApi<Board>(page, 'POST', '/api/projects', { name: 'Launch', statuses: Object.keys(cards) });
  for (const [status, titles] of Object.entries(cards))
    for (const title of titles) await callApi(page, 'POST', `/api/projects/${project.id}/items`, { title, status });
  return project;
}

/** Card titles per column, as the page shows them. */
async function shownColumns(page: Page, statuses: string[]) {
  const columns: Record<string, string[]> = {};
  for (const status of statuses)
    columns[status] = await page.getByRole('region', { name: status, exact: true }).locator('.board-card-title').allTextContents();
  return columns;
}

async function drag(page: Page, title: string, onto: { title?: string; column?: string }) {
  const source = page.locator('.board-card', { hasText: title });
  const target = onto.title
    ? page.locator('.board-card', { hasText: onto.title })
    : page.getByRole('region', { name: onto.column!, exact: true }).locator('.board-column-cards');
  const from = (await source.boundingBox())!;
  const to = (await target.boundingBox())!;
  const start = { x: from.x + 20, y: from.y + 10 };
  // Onto a card: a little above its middle, so it lands before that card.
  const end = { x: to.x + 20, y: onto.title ? to.y + 2 : to.y + to.height - 10 };
  await page.mouse.move(start.x, start.y);
  await page.mouse.down();
  // The drag starts after a short press.
  await page.waitForTimeout(300);
  for (let step = 1; step <= 10; step++)
    await page.mouse.move(start.x + ((end.x - start.x) * step) / 10, start.y + ((end.y - start.y) * step) / 10);
  await page.mouse.up();
}

test('cards dragged across columns on a slow network keep their final order', async ({ page, signIn }) => {
  await signIn(page);
  const project = await seedBoard(page, { 'To do': ['Alpha', 'Bravo', 'Charlie'], Doing: ['Delta'], Done: [] });
  const batches: unknown[] = [];
  await page.route('**/api/projects/*/items/move', async (route) => {
    batches.push(route.request().postDataJSON());
    await new Promise((resolve) => setTimeout(resolve, 700));
    await route.continue();
  });
  await page.goto(`/projects/${project.id}`);
  await expect(page.getByRole('heading', { name: 'Launch', level: 1 })).toBeVisible();
  await expect(page.locator('.board[data-sortable]')).toBeVisible();

  await drag(page, 'Charlie', { title: 'Delta' });
  await expect.poll(() => shownColumns(page, project.statuses)).toEqual({ 'To do': ['Alpha', 'Bravo'], Doing: ['Charlie', 'Delta'], Done: [] });
  await drag(page, 'Alpha', { column: 'Done' });
  await drag(page, 'Delta', { column: 'Done' });
  const expected = { 'To do': ['Bravo'], Doing: ['Charlie'], Done: ['Alpha', 'Delta'] };
  // The page shows each move at once, while the batches are still on their way.
  await expect.poll(() => shownColumns(page, project.statuses)).toEqual(expected);
  expect(batches[0]).toEqual({ moves: [{ itemId: expect.any(String), status: 'Doing', index: 0 }] });

  await expect.poll(() => batches.length).toBe(3);
  await expect.poll(async () => (await callApi<Board>(page, 'GET', `/api/projects/${project.id}`)).items.length).toBe(4);
  await expect.poll(async () => {
    const board = await callApi<Board>(page, 'GET', `/api/projects/${project.id}`);
    return board.items.filter((item) => item.status === 'Done').sort((a, b) => a.position - b.position).map((item) => item.title);
  }, { timeout: 10_000 }).toEqual(['Alpha', 'Delta']);
  await page.reload();
  await expect.poll(() => shownColumns(page, project.statuses)).toEqual(expected);
});

test('keyboard moves, the card menu and archiving a column with undo', async ({ page, signIn }) => {
  await signIn(page);
  const project = await seedBoard(page, { 'To do': ['One', 'Two', 'Three'], Done: [] });
  await page.goto(`/projects/${project.id}`);
  const card = page.locator('.board-card', { hasText: 'Three' }).getByRole('link');
  await card.focus();
  await page.keyboard.press('Alt+ArrowUp');
  await expect.poll(() => shownColumns(page, project.statuses)).toEqual({ 'To do': ['One', 'Three', 'Two'], Done: [] });
  await page.keyboard.press('Alt+ArrowRight');
  await expect.poll(() => shownColumns(page, project.statuses)).toEqual({ 'To do': ['One', 'Two'], Done: ['Three'] });

  await page.locator('.board-card', { hasText: 'One' }).click({ button: 'right' });
  await page.getByRole('menuitem', { name: 'Move to Done' }).click();
  await expect.poll(() => shownColumns(page, project.statuses)).toEqual({ 'To do': ['Two'], Done: ['Three', 'One'] });
  await page.reload();
  await expect.poll(() => shownColumns(page, project.statuses)).toEqual({ 'To do': ['Two'], Done: ['Three', 'One'] });

  await page.getByRole('button', { name: 'Done column actions' }).click();
  await page.getByRole('menuitem', { name: 'Archive all cards in this column (2)' }).click();
  await expect(page.getByRole('region', { name: 'Undo' })).toContainText('Archived 2 cards in "Done".');
  await expect(page.getByRole('region', { name: 'Done', exact: true })).toContainText('No cards.');
  await page.getByRole('button', { name: 'Undo' }).click();
  await expect.poll(() => shownColumns(page, project.statuses)).toEqual({ 'To do': ['Two'], Done: ['Three', 'One'] });
});

test('projects list, a new project, settings and a missing project', async ({ page, signIn }) => {
  await signIn(page);
  await page.goto('/projects');
  await expect(page.getByText('No projects yet.')).toBeVisible();
  await page.getByRole('link', { name: 'New project' }).first().click();
  await page.getByLabel('Name').fill('Garden');
  await page.getByRole('button', { name: 'Create project' }).click();
  await expect(page.getByRole('heading', { name: 'Garden', level: 1 })).toBeVisible();
  await expect(page.getByRole('region', { name: 'To do', exact: true })).toContainText('No cards.');

  await page.getByRole('link', { name: 'Add item to To do' }).click();
  await expect(page.getByRole('heading', { name: 'New card' })).toBeVisible();
  await page.getByLabel('Title').fill('Plant tulips');
  await page.getByRole('button', { name: 'Create card' }).click();
  await expect(page.locator('.board-card', { hasText: 'Plant tulips' })).toBeVisible();

  await page.getByRole('link', { name: 'Project settings' }).click();
  await page.getByLabel('Column 1 name').fill('Ideas');
  await page.getByRole('button', { name: 'Save changes' }).click();
  await expect(page.getByRole('region', { name: 'Ideas', exact: true })).toContainText('Plant tulips');

  await page.goto('/projects/00000000-0000-4000-8000-000000000000');
  await expect(page.getByText('This project no longer exists.')).toBeVisible();
});
