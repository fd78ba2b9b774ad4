import { expect, test } from '../support/fixtures';
import type { Page } from '@playwright/test';

async function pickWeekdays(page: Page, wanted: string[]) {
  for (const day of ['Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat', 'Sun']) {
    const toggle = page.getByRole('button', { name: day, exact: true });
    const pressed = (await toggle.getAttribute('aria-pressed')) === 'true';
    if (pressed !== wanted.includes(day)) await toggle.click();
  }
}

test('a weekly task: one occurrence marked done, another moved', async ({ page, signIn }) => {
  await signIn(page);
  await page.goto('/schedule/create?kind=task');
  await expect(page.getByRole('heading', { name: 'New task' })).toBeVisible();
  await expect(page.getByLabel('Kind')).toHaveValue('task');
  await page.getByLabel('Name').fill('Water the plants');
  await page.getByLabel('Repeats').selectOption('week');
  await pickWeekdays(page, ['Mon', 'Wed', 'Fri']);
  await page.getByLabel('Starts').fill('2030-01-07');
  await page.getByRole('textbox', { name: 'At', exact: true }).fill('08:00');
  await expect(page.getByText('Mon, Wed, Fri, 8:00 AM')).toBeVisible();
  await expect(page.getByText('Next: Jan 7, Jan 9, Jan 11, Jan 14, Jan 16')).toBeVisible();
  await page.getByRole('button', { name: 'Create task' }).click();
  await expect(page).toHaveURL(/\/schedule$/);

  await page.goto('/schedule?view=week&date=2030-01-07');
  const monday = page.getByRole('region', { name: 'Monday, January 7' });
  await monday.getByRole('button', { name: /Water the plants/ }).click();
  const sheet = page.getByRole('dialog');
  await expect(sheet.getByText('8:00 AM – 8:30 AM, 30 min, repeats')).toBeVisible();
  await sheet.getByRole('button', { name: 'Mark done' }).click();
  await expect(sheet.getByText('Done', { exact: true })).toBeVisible();
  await expect(sheet.getByRole('button', { name: 'Mark not done' })).toBeVisible();
  await sheet.getByRole('button', { name: 'Close' }).click();

  await page.getByRole('region', { name: 'Wednesday, January 9' }).getByRole('button', { name: /Water the plants/ }).click();
  await page.getByRole('dialog').getByRole('link', { name: 'Only this one' }).click();
  await expect(page.getByRole('heading', { name: 'Move Water the plants' })).toBeVisible();
  await expect(page.getByText('Only the Wednesday, January 9, 2030 occurrence moves. The schedule keeps its usual days and 8:00 AM.')).toBeVisible();
  await page.getByRole('textbox', { name: 'Date', exact: true }).fill('2030-01-10');
  await page.getByRole('textbox', { name: 'Time', exact: true }).fill('18:00');
  await page.getByRole('button', { name: 'Move', exact: true }).click();
  await expect(page).toHaveURL(/view=day&date=2030-01-10/);
  await page.getByRole('button', { name: /6:00 PM – 6:30 PM\s*Water the plants/ }).click();
  await expect(page.getByRole('dialog').getByText('Moved from Wednesday, January 9, 2030.')).toBeVisible();

  // Both survive a reload: read again from the server.
  await page.goto('/schedule?view=week&date=2030-01-07');
  await expect(page.getByRole('region', { name: 'Monday, January 7' }).getByRole('button', { name: /Water the plants\s*, done/ })).toBeVisible();
  await expect(page.getByRole('region', { name: 'Wednesday, January 9' }).getByRole('button', { name: /Water the plants/ })).toHaveCount(0);
  await expect(page.getByRole('region', { name: 'Thursday, January 10' }).getByRole('button', { name: /Water the plants/ })).toBeVisible();
});

test('an interval past the limit is refused on the form', async ({ page, signIn }) => {
  await signIn(page);
  await page.goto('/schedule/create?kind=task');
  await page.getByLabel('Name').fill('Too rare');
  await page.getByLabel('Repeats').selectOption('day');
  await page.getByLabel('Interval').fill('1001');
  await page.getByRole('button', { name: 'Create task' }).click();
  await expect(page.getByText('At most 1000', { exact: true })).toBeVisible();
  await page.getByLabel('Interval').fill('1000');
  await page.getByRole('button', { name: 'Create task' }).click();
  await expect(page).toHaveURL(/\/schedule$/);
});

test('a metric schedule is named after the chosen metric', async ({ page, signIn }) => {
  await signIn(page);
  const made = await page.evaluate(async () => {
    const units = await (await fetch('/api/units?limit=100')).json();
    const unitId = units.items.find((u: { code: string }) => u.code === 'kilograms').id;
    const answer = await fetch('/api/metrics', { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify({ name: 'Weight', unitId }) });
    return answer.status;
  });
  expect(made).toBe(201);
  await page.goto('/schedule/create');
  await page.getByLabel('Metric').selectOption({ label: 'Weight' });
  await page.getByLabel('Repeats').selectOption('day');
  await page.getByLabel('Starts').fill('2030-02-04');
  await page.getByRole('button', { name: 'Create schedule' }).click();
  await expect(page).toHaveURL(/\/schedule$/);
  await page.goto('/schedule?view=day&date=2030-02-04');
  await page.getByRole('button', { name: /Log Weight/ }).click();
  await expect(page.getByRole('dialog').getByText('Record a metric: Weight, any time that day')).toBeVisible();
  await expect(page.getByRole('dialog').getByRole('link', { name: 'Record a metric' })).toHaveAttribute('href', /\/metrics\/[0-9a-f-]+\/log\?date=2030-02-04/);
});

test('two plans that overlap get a way out, and taking it clears the clash', async ({ page, signIn }) => {
  await signIn(page);
  const statuses = await page.evaluate(async () => {
    const post = (name: string, timeOfDay: string) => fetch('/api/schedules', {
      method: 'POST', headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({ kind: 'workout', name, freq: 'once', timeOfDay, startsOn: '2030-03-06' }),
    }).then((r) => r.status);
    return [await post('Swim', '09:00'), await post('Climb', '09:30')];
  });
  expect(statuses).toEqual([201, 201]);
  await page.goto('/schedule?view=day&date=2030-03-06');
  const guidance = page.getByRole('region', { name: 'Guidance' });
  await expect(guidance.getByText('Plans overlap 9:00 AM – 10:30 AM')).toBeVisible();
  await expect(guidance.getByText('Swim and Climb overlap 9:00 AM – 10:30 AM.')).toBeVisible();
  await expect(guidance.getByText('Move to 10:00 AM – 11:00 AM')).toBeVisible();
  await guidance.getByRole('button', { name: 'Move it' }).click();
  await expect(guidance.getByText('Nothing clashes on this day. When two things land at the same time, or a day fills up, it shows here with a way out.')).toBeVisible();
  await expect(page.getByRole('button', { name: /10:00 AM – 11:00 AM\s*Climb/ })).toBeVisible();
});
