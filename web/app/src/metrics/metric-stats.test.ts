import { describe, expect, it } from 'vitest';
import 'temporal-polyfill/global';
import { agoText, extremes, figures, recentAverage, streaks } from './metric-stats';

const days = (...entries: [string, number | boolean][]) => entries.map(([day, value]) => ({ day, value }));

describe('metric statistics', () => {
  const onDays = days(['2026-05-01', 1], ['2026-05-02', 1], ['2026-05-03', 1], ['2026-05-05', 1]);

  it.each([
    ['2026-05-05', { current: 1, longest: 3 }],
    ['2026-05-06', { current: 1, longest: 3 }],
    ['2026-05-07', { current: 0, longest: 3 }],
    ['2026-05-03', { current: 3, longest: 3 }],
  ])('streaks with today = %s', (today, expected) => expect(streaks(onDays, today)).toEqual(expected));

  it('a "no" day breaks a streak and counts for the yes rate', () => {
    const answers = days(['2026-05-01', true], ['2026-05-02', false], ['2026-05-03', true]);
    expect(streaks(answers, '2026-05-03')).toEqual({ current: 1, longest: 1 });
    expect(figures(answers, true)).toEqual({ daysLogged: 3, yesDays: 2, yesRate: 2 / 3 });
  });

  it('the lowest keeps the first day reached and the highest the last', () => {
    const values = days(['2026-05-01', 3], ['2026-05-02', 1], ['2026-05-03', 5], ['2026-05-04', 1], ['2026-05-05', 5]);
    expect(extremes(values)).toEqual({ lowest: { value: 1, day: '2026-05-02' }, highest: { value: 5, day: '2026-05-05' } });
    expect(figures(values, false)).toEqual({ daysLogged: 5, total: 15, average: 3 });
    expect(recentAverage(values, '2026-05-05', 2)).toBe(3);
    expect(recentAverage(values, '2026-05-20', 7)).toBeUndefined();
  });


  it.each([
    ['2026-05-05', 'today'],
    ['2026-05-04', '1 day ago'],
    ['2026-04-05', '30 days ago'],
  ])('%s is "%s"', (day, text) => expect(agoText(day, '2026-05-05')).toBe(text));
});
