import { expect, test } from '../support/fixtures';
import { callApi } from './notes-tree-seed';

test('a goal over a metric follows the entries, and the list orders, archives and deletes', async ({ page, signIn }) => {
  await signIn(page);
  const units = await callApi(page, 'GET', '/api/units?q=minutes');
  const minutes = units.items.find((unit: { code: string }) => unit.code === 'minutes');
  const focus = await callApi(page, 'POST', '/api/metrics', { name: 'Focus', unitId: minutes.id });

  await page.goto('/goals');
  await expect(page.getByText('No goals yet.')).toBeVisible();
  await page.getByRole('link', { name: 'New goal' }).first().click();
  await page.getByRole('button', { name: 'Create goal' }).click();
  await expect(page.getByText('Choose a metric').first()).toBeVisible();
  await page.getByRole('listbox', { name: 'Metric' }).selectOption({ label: 'Focus (Minutes (min))' });
  await expect(page.getByLabel('Measured as')).toHaveValue('sum');
  await expect(page.getByLabel('Per', { exact: true })).toHaveValue('day');
  await expect(page.getByLabel('Name')).toHaveAttribute('placeholder', /^Focus: /);
  await page.getByLabel('Amount (min)').fill('30');
  await page.getByRole('button', { name: 'Create goal' }).click();

  await expect(page.getByRole('heading', { name: 'Focus: at least 30 min per day', level: 1 })).toBeVisible();
  const status = page.getByRole('region', { name: 'Status' });
  await expect(status).toContainText('Not yet this day');
  await expect(status).toContainText('0 s of 30 min');
  await callApi(page, 'POST', `/api/metrics/${focus.id}/logs`, { value: 45 });
  await page.reload();
  await expect(status).toContainText('Hit this day');
  await expect(status).toContainText('45 min of 30 min');
  await expect(page.getByRole('main').getByRole('link', { name: 'Focus', exact: true })).toHaveAttribute('href', `/metrics/${focus.id}`);

  // A second goal, then order, archive and delete from the list and the page.
  await callApi(page, 'POST', '/api/goals', {
    name: 'Weekly focus', source: 'metric', metricId: focus.id, measure: 'sum', targetMin: 300, period: 'week',
    periodEvery: 1, startsOn: '2026-01-01',
  });
  await page.goto('/goals');
  const cards = page.getByRole('region', { name: 'Goals' }).getByRole('listitem');
  await expect(cards).toHaveCount(2);
  await expect(cards.nth(1)).toContainText('Not yet this week');
  await page.getByRole('button', { name: 'Move Weekly focus up' }).click();
  await expect(cards.first()).toHaveAccessibleName('Weekly focus');

  await cards.first().getByRole('link', { name: 'Weekly focus' }).click();
  await page.getByRole('button', { name: 'Archive' }).click();
  await expect(page.getByText('Archived', { exact: true })).toBeVisible();
  await page.getByRole('button', { name: 'Delete' }).click();
  const question = page.getByRole('alertdialog');
  await expect(question).toContainText('Your logged activity stays.');
  await question.getByRole('button', { name: 'Delete goal' }).click();
  await expect(page).toHaveURL(/\/goals$/);
  await expect(cards).toHaveCount(1);
});

test('a study goal set from the flashcards page turns met after a rating', async ({ page, signIn }) => {
  await signIn(page);
  const card = await callApi(page, 'POST', '/api/cards', { type: 'true_false', front: 'The sky is blue', boolAnswer: true });
  await page.goto('/flashcards');
  await page.getByRole('link', { name: 'Set Goal' }).click();
  await expect(page).toHaveURL(/\/goals\/create\?source=review&measure=count&period=day$/);
  await expect(page.getByLabel('Measured as')).toHaveValue('count');
  await page.getByLabel('Amount (cards)').fill('1');
  await page.getByRole('button', { name: 'Create goal' }).click();
  await expect(page.getByRole('heading', { name: 'Flashcard reviews: 1 card per day', level: 1 })).toBeVisible();
  const status = page.getByRole('region', { name: 'Status' });
  await expect(status).toContainText('Not yet this day');

  await callApi(page, 'POST', `/api/cards/${card.id}/reviews`, {
    mode: 'scheduled', rating: 3, response: { kind: 'bool', value: true }, attemptId: crypto.randomUUID(),
  });
  await page.reload();
  await expect(status).toContainText('Hit this day');
  await page.goto('/flashcards');
  await expect(page.getByRole('link', { name: 'View the study goal' })).toBeVisible();
});
