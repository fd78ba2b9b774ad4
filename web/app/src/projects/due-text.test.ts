import { describe, expect, it } from 'vitest';
import { dueText } from './due-text';

const now = Date.parse('2026-06-10T12:00:00Z');
const at = (ms: number) => new Date(now + ms).toISOString();
const HOUR = 3_600_000;

describe('dueText', () => {
  it.each([
    ['23 hours ahead is soon', at(23 * HOUR), 'soon', 'Due Tomorrow, 11:00 AM'],
    ['25 hours ahead is later', at(25 * HOUR), 'later', 'Due Tomorrow, 1:00 PM'],
    ['two days ahead shows the day', at(50 * HOUR), 'later', 'Due Jun 12, 2:00 PM'],
    ['a minute ago is overdue', at(-60_000), 'overdue', 'Overdue, was due Today, 11:59 AM'],
    ['yesterday', at(-20 * HOUR), 'overdue', 'Overdue, was due Yesterday, 4:00 PM'],
    ['another year shows it', '2027-01-02T09:30:00Z', 'later', 'Due Jan 2, 2027, 9:30 AM'],
  ])('%s', (_name, due, tone, text) => {
    expect(dueText(due, now, 'UTC')).toEqual({ text, tone });
  });

  it('counts days in the given time zone', () => {
    // 23:30 in UTC on the 10th is already the 11th in Berlin.
    expect(dueText('2026-06-10T23:30:00Z', now, 'Europe/Berlin').text).toBe('Due Tomorrow, 1:30 AM');
  });
});
