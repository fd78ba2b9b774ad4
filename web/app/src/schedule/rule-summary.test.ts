import 'temporal-polyfill/global';
import { describe, expect, it } from 'vitest';
import type { Rule } from './recurrence';
import { ordinal, ruleSummary } from './rule-summary';

const rule = (r: Partial<Rule> & { timeOfDay?: string | null }) =>
  ({ freq: 'week', interval: 1, byWeekday: [], byMonthday: [], startsOn: '2026-03-02', endsOn: null, ...r }) as Rule & { timeOfDay?: string | null };

describe('rule summary', () => {
  it.each([
    [rule({ freq: 'once' }), 'Once, Mon Mar 2'],
    [rule({ freq: 'day' }), 'Every day'],
    [rule({ freq: 'day', interval: 3 }), 'Every 3 days'],
    [rule({ byWeekday: [1, 2, 3, 4, 5, 6, 7] }), 'Every day'],
    [rule({ byWeekday: [5, 4, 3, 2, 1] }), 'Weekdays'],
    [rule({ byWeekday: [6, 7] }), 'Weekends'],
    [rule({ byWeekday: [3] }), 'Every Wednesday'],
    [rule({ byWeekday: [1, 3] }), 'Mon, Wed'],
    [rule({ byWeekday: [1], interval: 2 }), 'Every other Monday'],
    [rule({ byWeekday: [1], interval: 3 }), 'Every 3rd Monday'],
    [rule({ byWeekday: [1, 5], interval: 2 }), 'Every other week: Mon, Fri'],
    [rule({ byWeekday: [1, 5], interval: 4 }), 'Every 4 weeks: Mon, Fri'],
    [rule({ freq: 'month', byMonthday: [15, 1, -1] }), '1st, 15th and last day of the month'],
    [rule({ freq: 'month', byMonthday: [-1] }), 'Last day of the month'],
    [rule({ freq: 'month', byMonthday: [12], interval: 2 }), '12th of every other month'],
    [rule({ freq: 'month', byMonthday: [22, 3], interval: 3 }), '3rd and 22nd of every 3rd month'],
    [rule({ freq: 'day', timeOfDay: '00:05' }), 'Every day, 12:05 AM'],
    [rule({ freq: 'day', timeOfDay: '12:00' }), 'Every day, 12:00 PM'],
    [rule({ freq: 'day', timeOfDay: '19:30' }), 'Every day, 7:30 PM'],
  ])('%j reads "%s"', (r, text) => {
    expect(ruleSummary(r)).toBe(text);
  });

  it.each([[1, '1st'], [2, '2nd'], [3, '3rd'], [4, '4th'], [11, '11th'], [12, '12th'], [13, '13th'], [21, '21st'], [22, '22nd'], [111, '111th']])(
    '%i is %s', (n, text) => expect(ordinal(n)).toBe(text));
});
