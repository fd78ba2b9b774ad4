import { describe, expect, it } from 'vitest';
import { defaultGoalName, formatRange, goalSentence, headline, hitsText, progressText, streakText, subjectTitle, type Goal } from './goal-texts';

const minutes = { id: 'u', accountId: null, code: 'minutes', name: 'Minutes', symbol: 'min', kind: 'duration' as const, factor: 60, offset: 0 };
const percent = { ...minutes, code: 'percent', name: 'Percent', symbol: '%', kind: 'percent' as const, factor: 0.01 };
const base = { source: 'review' as const, measure: 'count' as const, targetMin: 20, targetMax: null, period: 'day' as const, periodEvery: 1 };
const status = (over: Partial<Goal['status']>): Goal['status'] => ({
  state: 'active', met: false, progress: 0, value: null, streak: null, hits: null, buckets: null, daysLeft: null,
  periodStart: null, periodEnd: null, ...over,
});

describe('goal texts', () => {
  it.each([
    ['a daily count', base, '20 cards per day'],
    ['every other week', { ...base, period: 'week' as const, periodEvery: 2 }, 'Every 2 weeks: at least 20 cards'],
    ['an upper bound per week', { ...base, targetMin: null, targetMax: 5, period: 'week' as const }, 'At most 5 cards per week'],
    ['a total over the window', { ...base, period: null, targetMin: 300 }, 'At least 300 cards in total'],
    ['a metric between two numbers', { ...base, source: 'metric' as const, measure: 'last' as const, metric: { unit: percent }, targetMin: 10, targetMax: 20, period: null }, 'Between 10–20%'],
    ['time in a duration unit', { ...base, source: 'metric' as const, measure: 'sum' as const, metric: { unit: minutes }, targetMin: 30, period: 'day' as const }, 'At least 30 min per day'],
    ['a duration range', { ...base, source: 'metric' as const, measure: 'sum' as const, metric: { unit: minutes }, targetMin: 30, targetMax: 90, period: null }, 'Between 30 min–1 h 30 min in total'],
  ])('%s reads "%s"', (_, goal, sentence) => expect(goalSentence(goal)).toBe(sentence));

  it('names a goal after its subject and sentence', () => {
    const goal = { ...base, targetMin: 10, tag: { name: 'spanish' }, rowMinWeightKg: null, rowMinReps: null };
    expect(subjectTitle(goal)).toBe('Flashcards tagged “spanish”');
    expect(defaultGoalName(goal)).toBe('Flashcards tagged “spanish”: 10 cards per day');
    const sets = { ...base, source: 'exercise' as const, exercise: { name: 'Squat' }, rowMinWeightKg: 100, rowMinReps: 5 };
    expect(subjectTitle(sets)).toBe('Squat sets ≥ 100 kg, ≥ 5 reps');
    expect(subjectTitle({ ...base, source: 'metric', measure: 'avg', metric: { name: 'Mood', unit: percent }, rowMinWeightKg: null, rowMinReps: null }))
      .toBe('Mood · average');
  });

  it.each([
    [status({ state: 'upcoming' }), 'day', 'Upcoming'],
    [status({ state: 'ended' }), 'day', 'Ended'],
    [status({ met: true }), 'week', 'Hit this week'],
    [status({ met: false }), 'week', 'Not yet this week'],
    [status({ state: 'met', met: true }), null, 'Met'],
    [status({ state: 'missed' }), null, 'Missed'],
    [status({ met: true }), null, 'On track'],
    [status({ met: false }), null, 'Behind'],
  ] as const)('headline of %o per %s', (of, period, text) => expect(headline(of, period)).toBe(text));

  it('status lines', () => {
    const kind = { kind: 'count', one: 'card', many: 'cards' } as const;
    expect(progressText(kind, { targetMin: 20, targetMax: null }, status({ value: 1 }))).toBe('1 card of 20 cards');
    expect(progressText(kind, { targetMin: null, targetMax: 5 }, status({ value: null }))).toBe('— limit 5 cards');
    expect(streakText(status({ streak: 3 }), 'week', 2)).toBe('3 2-week streak');
    expect(streakText(status({ streak: 0 }), 'week', 1)).toBe('');
    expect(hitsText(status({ hits: 1, buckets: 1 }), 'day')).toBe('1 of 1 day hit');
    expect(hitsText(status({ hits: 2, buckets: 5 }), 'day')).toBe('2 of 5 days hit');
    expect(formatRange({ kind: 'kg' }, 86.18, 90.72)).toBe('86.18–90.72 kg');
  });
});
