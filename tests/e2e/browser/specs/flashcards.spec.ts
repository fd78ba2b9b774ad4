import { expect, test } from '../support/fixtures';
import type { Page } from '@playwright/test';

async function newCard(page: Page, type: string, front: string, answer: (page: Page) => Promise<void>) {
  await page.goto('/flashcards/create');
  await expect(page.getByRole('heading', { name: 'New card' })).toBeVisible();
  await page.getByLabel('Type').selectOption({ label: type });
  await page.getByLabel('Front').fill(front);
  await answer(page);
  await page.getByRole('button', { name: 'Create card' }).click();
  await expect(page).toHaveURL(/\/flashcards\/database$/);
  await expect(page.getByRole('link', { name: new RegExp(front.replace(/[?+_]/g, '.')) })).toBeVisible();
}

async function pressOn(page: Page, name: string) {
  await page.getByRole('button', { name, exact: true }).focus();
  await page.keyboard.press('Enter');
}

async function rateGood(page: Page, verdict: string, next: string) {
  await expect(page.locator('.review-verdict')).toHaveText(verdict);
  await page.keyboard.press('3');
  await expect(page.getByText(next, { exact: true })).toBeVisible();
}

test('cards of every type are made, reviewed with the keyboard, and the statistics follow', async ({ page, signIn }) => {
  await signIn(page);
  await page.goto('/flashcards');
  await expect(page.getByRole('link', { name: /Required 0 due · 0 new/ })).toBeVisible();

  await newCard(page, 'True/False', 'The sun is a star.', async () => {});
  await newCard(page, 'Choice', 'Which are prime?', async (p) => {
    await p.getByLabel('Choice text').nth(0).fill('2');
    await p.getByLabel('Choice text').nth(1).fill('4');
    await p.getByRole('button', { name: 'Add choice' }).click();
    await p.getByLabel('Choice text').nth(2).fill('5');
    await p.getByLabel('Correct answer').nth(2).check();
  });
  await newCard(page, 'Blank', '__ is the capital of France.', async (p) => {
    await p.getByPlaceholder('Blank 1 answer').fill('Paris');
  });
  await newCard(page, 'Text', 'Powerhouse of the cell?', async (p) => {
    await p.getByLabel('Accepted answers').fill('mitochondria');
  });
  await newCard(page, 'Number', 'What is 2 + 2?', async (p) => {
    await p.getByLabel('Answer', { exact: true }).fill('4');
  });

  await page.goto('/flashcards');
  await expect(page.getByRole('link', { name: /Required 0 due · 5 new/ })).toBeVisible();
  await page.getByRole('link', { name: 'Study' }).click();
  await expect(page.getByText('1 / 5')).toBeVisible();

  await pressOn(page, 'True');
  await rateGood(page, 'Correct', '2 / 5');

  for (const text of ['2', '5']) {
    await page.getByRole('checkbox', { name: text }).focus();
    await page.keyboard.press('Space');
  }
  await pressOn(page, 'Check answer');
  await rateGood(page, 'Correct', '3 / 5');

  await expect(page.getByLabel('Blank 1')).toBeFocused();
  await page.keyboard.type('paris');
  await page.keyboard.press('Enter');
  await rateGood(page, 'Correct', '4 / 5');

  await expect(page.getByLabel('Type your answer')).toBeFocused();
  await page.keyboard.type('Mitochondria');
  await pressOn(page, 'Check answer');
  await rateGood(page, 'Correct', '5 / 5');

  await expect(page.getByLabel('Your answer')).toBeFocused();
  await page.keyboard.type('5');
  await page.keyboard.press('Enter');
  await expect(page.locator('.review-verdict')).toHaveText('Incorrect');
  await expect(page.getByRole('button', { name: 'Again' })).toHaveClass(/btn-primary/);
  await page.keyboard.press('1');

  await expect(page.getByRole('heading', { name: 'Session complete' })).toBeVisible();
  await expect(page.getByText('80%')).toBeVisible();
  const figures = page.locator('.review-summary .figure-tile');
  await expect(figures.filter({ hasText: 'Reviewed' })).toContainText('5');
  await expect(figures.filter({ hasText: 'Correct' })).toContainText('4');

  await page.getByRole('link', { name: 'Done' }).click();
  await expect(page).toHaveURL(/\/flashcards$/);
  await expect(page.getByRole('link', { name: /Required 0 due · 0 new/ })).toBeVisible();
  const tiles = page.locator('.figure-tile');
  await expect(tiles.filter({ hasText: 'reviews today' })).toContainText('5');
  await expect(tiles.filter({ hasText: 'accuracy, 30 days' })).toContainText('80%');

  await page.goto('/flashcards/review');
  await expect(page.getByText('Nothing due right now')).toBeVisible();
  await page.keyboard.press('Escape');
  await expect(page).toHaveURL(/\/flashcards$/);
});

test('a failed rating keeps the card on screen and sends the same attempt id again', async ({ page, signIn }) => {
  await signIn(page);
  const created = await page.evaluate(async () => {
    const response = await fetch('/api/cards', {
      method: 'POST', headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({ type: 'true_false', front: 'Water boils at 100 °C at sea level.', boolAnswer: true }),
    });
    return response.status;
  });
  expect(created).toBe(201);
  const attempts: string[] = [];
  let failNext = true;
  await page.route('**/api/cards/*/reviews', async (route) => {
    attempts.push(JSON.parse(route.request().postData() ?? '{}').attemptId);
    if (failNext) {
      failNext = false;
      await route.fulfill({ status: 503, contentType: 'application/problem+json',
        body: JSON.stringify({ type: 'about:blank', title: 'Unavailable', status: 503, code: 'unavailable', detail: 'The service is resting.', traceId: '0'.repeat(32) }) });
    } else {
      await route.continue();
    }
  });
  await page.goto('/flashcards/review');
  await pressOn(page, 'False');
  await expect(page.locator('.review-verdict')).toHaveText('Incorrect');
  await page.keyboard.press('2');
  await expect(page.getByRole('alert').filter({ hasText: 'The service is resting.' })).toBeVisible();
  await expect(page.getByText('1 / 1')).toBeVisible();
  await page.getByRole('button', { name: 'Hard' }).click();
  await expect(page.getByRole('heading', { name: 'Session complete' })).toBeVisible();
  expect(attempts).toHaveLength(2);
  expect(attempts[1]).toBe(attempts[0]);
  await expect(page.locator('.review-summary .figure-tile').filter({ hasText: 'Reviewed' })).toContainText('1');
});

test('a card is edited, archived, restored and deleted from its form, and a missing card is not found', async ({ page, signIn }) => {
  await signIn(page);
  const id = await page.evaluate(async () => {
    const response = await fetch('/api/cards', {
      method: 'POST', headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({ type: 'fill_blank', front: 'The __ is red.', blanks: [{ answer: 'rose', alternatives: ['Rosa'] }], tags: ['Plants'] }),
    });
    return (await response.json()).id as string;
  });
  await page.goto('/flashcards/database');
  await page.getByRole('link', { name: /The __ is red\./ }).click();
  await expect(page.getByRole('heading', { name: 'Edit card' })).toBeVisible();
  await expect(page.getByLabel('Type')).toBeDisabled();
  await expect(page.getByText('Card type cannot change after creation.')).toBeVisible();
  await expect(page.getByPlaceholder('Blank 1 answer')).toHaveValue('rose');
  await expect(page.getByPlaceholder('Alternatives (comma-separated)')).toHaveValue('Rosa');
  await page.getByLabel('Front').fill('The __ is red and the __ is blue.');
  await page.getByPlaceholder('Blank 2 answer').fill('violet');
  await page.getByRole('button', { name: 'Save changes' }).click();
  await expect(page).toHaveURL(/\/flashcards\/database$/);
  const row = page.getByRole('link', { name: /is blue/ });
  await expect(row).toContainText('Plants');

  await row.click();
  await page.getByRole('button', { name: 'Archive' }).click();
  await expect(page).toHaveURL(/\/flashcards\/database$/);
  await expect(page.getByText('No active cards.')).toBeVisible();
  await page.getByText('Archived', { exact: true }).click();
  await expect(page.getByRole('link', { name: /is blue/ })).toContainText('archived');
  await page.getByRole('link', { name: /is blue/ }).click();
  await page.getByRole('button', { name: 'Restore' }).click();
  await expect(page).toHaveURL(/\/flashcards\/database$/);
  await expect(page.getByRole('link', { name: /is blue/ })).toBeVisible();

  await page.getByRole('link', { name: /is blue/ }).click();
  await page.getByRole('button', { name: 'Delete' }).click();
  const question = page.getByRole('alertdialog');
  await expect(question).toContainText('Delete this card?');
  await expect(question).toContainText('Its review history is deleted too.');
  await question.getByRole('button', { name: 'Delete card' }).click();
  await expect(page).toHaveURL(/\/flashcards\/database$/);
  await expect(page.getByText('No active cards.')).toBeVisible();

  await page.goto(`/flashcards/${id}/edit`);
  await expect(page.getByRole('heading', { name: 'Card not found' })).toBeVisible();
  await expect(page.getByText('This card no longer exists.')).toBeVisible();
});

test('the tag manager adds, recolours, renames and deletes tags, and the database filters by them', async ({ page, signIn }) => {
  await signIn(page);
  await page.evaluate(async () => {
    await fetch('/api/cards', {
      method: 'POST', headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({ type: 'true_false', front: 'Oak is a tree.', boolAnswer: true, tags: ['Plants'] }),
    });
  });
  await page.goto('/flashcards/tags');
  await expect(page.getByRole('heading', { name: 'Tags', level: 1 })).toBeVisible();
  const add = page.getByRole('button', { name: 'Add tag' });
  await expect(add).toBeDisabled();
  await page.getByPlaceholder('New tag').fill('  Birds ');
  await add.click();
  await expect(page.getByText('Birds', { exact: true })).toBeVisible();
  await expect(page.getByPlaceholder('New tag')).toHaveValue('');
  await page.getByPlaceholder('New tag').fill('birds');
  await add.click();
  await expect(page.getByRole('alert').filter({ hasText: 'A tag named “birds” already exists.' })).toBeVisible();

  await page.getByLabel('Color for Birds').fill('#ff0000');
  await expect.poll(() => page.evaluate(async () => (await (await fetch('/api/tags?q=birds')).json()).items[0].color)).toBe('#ff0000');
  await page.getByRole('button', { name: 'Rename tag Birds' }).click();
  await page.getByLabel('Tag name').last().fill('Songbirds');
  await page.getByRole('button', { name: 'Save name' }).click();
  await expect(page.getByText('Songbirds', { exact: true })).toBeVisible();

  await page.getByRole('button', { name: 'Delete tag Plants' }).click();
  const question = page.getByRole('alertdialog');
  await expect(question).toContainText('Delete the tag "Plants"?');
  await expect(question).toContainText('It will be removed from 1 card.');
  await question.getByRole('button', { name: 'Keep tag' }).click();
  await expect(page.getByText('1 card', { exact: true })).toBeVisible();

  await page.goto('/flashcards/database');
  await page.getByLabel('Filter cards by tag').selectOption({ label: 'Songbirds' });
  await expect(page.getByText('No cards with this tag.')).toBeVisible();
  await page.getByRole('button', { name: 'Clear filters' }).click();
  await expect(page.getByRole('link', { name: /Oak is a tree\./ })).toBeVisible();
});
