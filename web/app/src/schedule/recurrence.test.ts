import 'temporal-polyfill/global';
import { describe, expect, it } from 'vitest';
import { nextDates, type Rule } from './recurrence';

const rule = (r: Partial<Rule>): Rule => ({ freq: 'week', interval: 1, byWeekday: [], byMonthday: [], startsOn: '2026-01-01', endsOn: null, ...r });

describe('next dates of a rule', () => {
  it.each([
    ['monthly on the 31st skips April', rule({ freq: 'month', byMonthday: [31], startsOn: '2026-03-01' }), '2026-03-01', 3, 1,
      ['2026-03-31', '2026-05-31', '2026-07-31']],
    ['the last day lands on 29 February in a leap year', rule({ freq: 'month', byMonthday: [-1], startsOn: '2028-01-10' }), '2028-01-10', 3, 1,
      ['2028-01-31', '2028-02-29', '2028-03-31']],
    ['every 2 weeks on Monday from a Wednesday: the week after next', rule({ interval: 2, byWeekday: [1], startsOn: '2026-03-04' }), '2026-03-04', 2, 1,
      ['2026-03-16', '2026-03-30']],
    ['every other Sunday with weeks from Monday', rule({ interval: 2, byWeekday: [7], startsOn: '2026-03-02' }), '2026-03-01', 2, 1,
      ['2026-03-08', '2026-03-22']],
    ['every other Sunday with weeks from Sunday', rule({ interval: 2, byWeekday: [7], startsOn: '2026-03-02' }), '2026-03-01', 2, 7,
      ['2026-03-15', '2026-03-29']],
    ['every 3 days across a month end, from a later asked day', rule({ freq: 'day', interval: 3, startsOn: '2026-01-30' }), '2026-02-01', 2, 1,
      ['2026-02-02', '2026-02-05']],
    ['an end stops the walk', rule({ freq: 'day', startsOn: '2026-01-30', endsOn: '2026-01-31' }), '2026-01-01', 5, 1,
      ['2026-01-30', '2026-01-31']],
    ['a one-off on or after the asked day', rule({ freq: 'once', startsOn: '2026-05-01' }), '2026-05-01', 5, 1, ['2026-05-01']],
    ['a one-off already passed', rule({ freq: 'once', startsOn: '2026-05-01' }), '2026-05-02', 5, 1, []],
    ['a day no month has never comes', rule({ freq: 'month', byMonthday: [31], startsOn: '2026-01-01', interval: 12, endsOn: null }), '2026-02-01', 2, 1,
      ['2027-01-31', '2028-01-31']],
  ])('%s', (_, r, from, count, weekStart, expected) => {
    expect(nextDates(r, from, count, weekStart)).toEqual(expected);
  });

  it('gives up after 1830 days', () => {
    // February 30th never exists; the 30th every 12 months from a February start never lands.
    expect(nextDates(rule({ freq: 'month', byMonthday: [30], interval: 12, startsOn: '2026-02-01' }), '2026-02-01', 1, 1)).toEqual([]);
  });
});
