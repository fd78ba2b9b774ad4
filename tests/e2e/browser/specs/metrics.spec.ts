import { expect, test } from '../support/fixtures';

test('a new user makes a metric, logs, corrects and deletes entries', async ({ page, signIn }) => {
  await signIn(page);
  await page.goto('/metrics');
  await expect(page.getByText('No metrics yet.')).toBeVisible();
  await page.getByRole('link', { name: 'New metric' }).first().click();

  await page.getByLabel('Name').fill('Focus');
  await page.getByRole('button', { name: 'Create metric' }).click();
  await expect(page.getByText('Choose a unit').first()).toBeVisible();
  await page.getByPlaceholder('Search units…').fill('minutes');
  await page.getByRole('listbox', { name: 'Unit' }).selectOption({ label: 'Minutes (min) — Duration' });
  await expect(page.getByRole('switch', { name: 'Allow multiple entries per day' })).toBeChecked();
  await page.getByRole('button', { name: 'Create metric' }).click();

  await expect(page.getByRole('heading', { name: 'Focus', level: 1 })).toBeVisible();
  await expect(page.getByText('Nothing logged yet.')).toBeVisible();
  await page.getByRole('link', { name: 'Log', exact: true }).click();
  await expect(page.getByRole('heading', { name: 'Log Focus' })).toBeVisible();
  await page.getByLabel('Hours').fill('1');
  await page.getByLabel('Minutes').fill('30');
  await page.getByLabel('Note').fill('deep work');
  await page.getByRole('button', { name: 'Save entry' }).click();

  await expect(page.getByRole('heading', { name: 'Focus', level: 1 })).toBeVisible();
  await expect(page.getByLabel('Latest value')).toContainText('1 h 30 min');
  const summary = page.getByRole('region', { name: 'Summary' });
  await expect(summary).toContainText('1 h 30 min');
  await expect(summary.getByRole('listitem').filter({ hasText: 'current streak' })).toContainText('1 day');

  await page.getByRole('link', { name: 'History' }).click();
  const row = page.getByRole('listitem').filter({ hasText: 'deep work' });
  await expect(row).toContainText('1 h 30 min');
  await row.getByRole('link', { name: /^Edit entry from / }).click();
  await page.getByLabel('Minutes').fill('45');
  await page.getByRole('button', { name: 'Save changes' }).click();
  await expect(page.getByLabel('Latest value')).toContainText('1 h 45 min');

  await page.getByRole('link', { name: 'History' }).click();
  await page.getByRole('button', { name: /^Delete entry from / }).click();
  const question = page.getByRole('alertdialog');
  await expect(question).toContainText('1 h 45 min, logged');
  await question.getByRole('button', { name: 'Delete entry' }).click();
  await expect(page.getByText('Nothing logged yet.')).toBeVisible();
});

test('entry values are bounded by the unit and a likert metric asks its statement', async ({ page, signIn }) => {
  await signIn(page);
  await page.goto('/metrics/create');
  await page.getByLabel('Name').fill('Mood');
  await page.getByPlaceholder('Search units…').fill('agree');
  await page.getByRole('listbox', { name: 'Unit' }).selectOption({ label: 'Agreement — Likert (disagree to agree)' });
  await page.getByRole('button', { name: 'Create metric' }).click();
  await expect(page.getByText('Enter the statement people agree or disagree with').first()).toBeVisible();
  await page.getByLabel('Statement').fill('I felt calm today.');
  await page.getByRole('button', { name: 'Create metric' }).click();
  await expect(page.getByRole('heading', { name: 'Mood', level: 1 })).toBeVisible();
  await expect(page.getByText('“I felt calm today.”')).toBeVisible();

  await page.getByRole('link', { name: 'Log', exact: true }).click();
  await page.getByRole('button', { name: 'Save entry' }).click();
  await expect(page.getByText('Pick an answer').first()).toBeVisible();
  await page.getByLabel('Agree', { exact: true }).check();
  await page.getByRole('button', { name: 'Save entry' }).click();
  await expect(page.getByLabel('Latest value')).toContainText('Agree');

  // A percent unit bounds the value to 0–100.
  await page.goto('/metrics/create');
  await page.getByLabel('Name').fill('Battery');
  await page.getByPlaceholder('Search units…').fill('percent');
  await page.getByRole('listbox', { name: 'Unit' }).selectOption({ label: 'Percent (%) — Percent' });
  await page.getByRole('button', { name: 'Create metric' }).click();
  await page.getByRole('link', { name: 'Log', exact: true }).click();
  await page.getByLabel('Value (%)').fill('101');
  await page.getByRole('button', { name: 'Save entry' }).click();
  await expect(page.getByText('At most 100').first()).toBeVisible();
  await page.getByLabel('Value (%)').fill('42');
  await page.getByRole('button', { name: 'Save entry' }).click();
  await expect(page.getByLabel('Latest value')).toContainText('42%');

  await page.goto('/metrics');
  await expect(page.getByRole('listitem', { name: 'Battery' })).toContainText('42% on');
  await page.getByRole('button', { name: 'Move Battery up' }).click();
  await expect(page.getByRole('main').getByRole('listitem').first()).toHaveAccessibleName('Battery');
});
