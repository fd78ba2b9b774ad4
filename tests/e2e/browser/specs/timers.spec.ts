import type { BrowserContext, Page } from '@playwright/test';
import { expect, test } from '../support/fixtures';
import { callApi } from './notes-tree-seed';

/** Counts the beeps each page starts, by pitch, without changing what the page plays. */
async function countBeeps(context: BrowserContext) {
  await context.addInitScript(() => {
    const beeps: number[] = [];
    (window as unknown as { beeps: number[] }).beeps = beeps;
    const start = OscillatorNode.prototype.start;
    OscillatorNode.prototype.start = function (this: OscillatorNode, ...args: [number?]) {
      beeps.push(this.frequency.value);
      return start.apply(this, args);
    };
  });
}
const beeps = (page: Page) => page.evaluate(() => (window as unknown as { beeps: number[] }).beeps.length);

test('a Pomodoro survives a reload and only one of two tabs plays its alarm', async ({ page, context, signIn }) => {
  await countBeeps(context);
  await context.clock.install({ time: new Date('2026-06-01T09:00:00Z') });
  await signIn(page);
  await page.goto('/timers');
  await page.getByRole('button', { name: /^Pomodoro/ }).click();
  await expect(page.getByRole('heading', { name: 'Focus · 1 of 4' })).toBeVisible();
  await context.clock.fastForward('10:00');
  await page.reload();
  await expect(page.getByRole('heading', { name: 'Focus · 1 of 4' })).toBeVisible();
  await expect(page.getByRole('timer')).toHaveText(/^1[45]:\d\d$/);

  const other = await context.newPage();
  await other.goto('/timers');
  await expect(other.getByRole('heading', { name: 'Focus · 1 of 4' })).toBeVisible();
  // The first tab holds the alarm lock; the second waits for it.
  await context.clock.fastForward('15:10');
  await expect(page.getByRole('heading', { name: 'Short break' })).toBeVisible();
  await expect(other.getByRole('heading', { name: 'Short break' })).toBeVisible();
  await expect.poll(async () => (await beeps(page)) + (await beeps(other))).toBeGreaterThan(0);
  await context.clock.fastForward('00:06');
  const [first, second] = [await beeps(page), await beeps(other)];
  expect(first > 0 !== second > 0, `beeps: ${first} and ${second}`).toBe(true);

  // Any timer action clears the alarm for every tab.
  await other.getByRole('button', { name: 'Pause' }).click();
  await expect(page.getByRole('heading', { name: 'Short break · Paused' })).toBeVisible();
  const after = [await beeps(page), await beeps(other)];
  await context.clock.fastForward('00:10');
  expect([await beeps(page), await beeps(other)]).toEqual(after);
});

test('a countdown from typed digits, a minute more once it is up, and presets', async ({ page, context, signIn }) => {
  await context.clock.install({ time: new Date('2026-06-01T09:00:00Z') });
  await signIn(page);
  await page.goto('/timers');
  await expect(page.getByText('No timers yet.')).toBeVisible();
  await page.getByRole('textbox', { name: 'Countdown length' }).focus();
  await page.keyboard.type('130');
  await page.keyboard.press('Enter');
  await expect(page.getByRole('heading', { name: 'Countdown' })).toBeVisible();
  await expect(page.getByRole('timer')).toHaveText('01:30');
  await context.clock.fastForward('01:31');
  await expect(page.getByRole('heading', { name: "Time's up" })).toBeVisible();
  await page.getByRole('button', { name: '1 min' }).click();
  await expect(page.getByRole('timer')).toHaveText(/^01:00|00:59$/);
  await page.getByRole('button', { name: 'Discard' }).click();
  await page.getByRole('alertdialog').getByRole('button', { name: 'Yes, discard' }).click();

  await page.getByRole('link', { name: 'New timer' }).first().click();
  await page.getByRole('button', { name: 'Create timer' }).click();
  await expect(page.getByText('Give the timer a name.')).toBeVisible();
  await page.getByLabel('Name').fill('Deep work');
  await page.getByLabel('Sessions per cycle').fill('101');
  await page.getByRole('button', { name: 'Create timer' }).click();
  await expect(page.getByText('At most 100 sessions.')).toBeVisible();
  await page.getByLabel('Sessions per cycle').fill('2');
  await page.getByRole('button', { name: 'Create timer' }).click();
  await page.getByRole('button', { name: 'Pomodoro: 25 min focus, 5 min break', exact: true }).click();
  await expect(page.getByRole('heading', { name: 'Focus · 1 of 2' })).toBeVisible();
});

test('finishing a timer linked to a duration metric saves its focus time there', async ({ page, context, signIn }) => {
  await context.clock.install({ time: new Date('2026-06-01T09:00:00Z') });
  await signIn(page);
  const units = await callApi<{ items: { id: string; code: string; factor: number }[] }>(page, 'GET', '/api/units?kind=duration&limit=100');
  const minutes = units.items.find((unit) => unit.factor === 60)!;
  const metric = await callApi<{ id: string }>(page, 'POST', '/api/metrics', { name: 'Reading', unitId: minutes.id });
  await page.goto('/timers');
  await page.getByRole('button', { name: /^Stopwatch/ }).click();
  await page.getByRole('button', { name: 'Link to a project or metric' }).click();
  await page.getByLabel('A duration metric').check();
  await page.getByRole('button', { name: 'Reading' }).click();
  await page.getByRole('button', { name: 'Link', exact: true }).click();
  await expect(page.getByText('Reading', { exact: true })).toBeVisible();
  await context.clock.fastForward('30:00');
  await page.getByRole('button', { name: 'Finish and save' }).click();
  await expect(page.getByRole('status').filter({ hasText: 'Saved 30 min on Reading.' })).toBeVisible();
  const logs = await callApi<{ items: { value: number }[] }>(page, 'GET', `/api/metrics/${metric.id}/logs`);
  expect(logs.items.map((entry) => entry.value)).toEqual([30]);
});
