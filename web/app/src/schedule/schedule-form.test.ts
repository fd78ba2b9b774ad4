import 'temporal-polyfill/global';
import { describe, expect, it } from 'vitest';
import { newScheduleValues, scheduleBody, scheduleProblems, type ScheduleFormValues, withoutNulls } from './schedule-form';

const values = (change: Partial<ScheduleFormValues>): ScheduleFormValues => ({ ...newScheduleValues('2026-03-04', { kind: 'note' }), ...change });

describe('schedule form', () => {
  it('starts weekly on the start day, and a task prefill makes a one-off', () => {
    expect(newScheduleValues('2026-03-04', {})).toMatchObject({ kind: 'metric', freq: 'week', byWeekday: '3', startsOn: '2026-03-04', servings: '1' });
    expect(newScheduleValues('2026-03-04', { kind: 'task', freq: 'week', startsOn: '2026-03-10' })).toMatchObject({ freq: 'once', startsOn: '2026-03-10' });
    expect(newScheduleValues('2026-03-04', { startsOn: '2026-02-30', servings: '-2' })).toMatchObject({ startsOn: '2026-03-04', servings: '1' });
  });

  it.each<[Partial<ScheduleFormValues>, string, string]>([
    [{ kind: 'task', name: '  ' }, 'name', 'Give the task a name'],
    [{ name: 'x'.repeat(201) }, 'name', 'At most 200 characters'],
    [{ kind: 'metric' }, 'metricId', 'Choose a metric'],
    [{ kind: 'project' }, 'projectId', 'Choose a project'],
    [{ kind: 'cook' }, 'recipeId', 'Choose a recipe'],
    [{ kind: 'cook', recipeId: 'r', servings: '0' }, 'servings', 'More than 0'],
    [{ kind: 'meal', recipeId: 'r' }, 'mealId', 'Choose a meal'],
    [{ interval: '0' }, 'interval', 'At least 1'],
    [{ interval: '1.5' }, 'interval', 'At least 1'],
    [{ interval: '1001' }, 'interval', 'At most 1000'],
    [{ byWeekday: '' }, 'byWeekday', 'Pick at least one weekday'],
    [{ freq: 'month' }, 'byMonthday', 'Pick at least one day'],
    [{ startsOn: '' }, 'startsOn', 'Choose a start date'],
    [{ endsOn: '2026-03-03' }, 'endsOn', 'Must be on or after the start'],
  ])('%j: %s reads "%s"', (change, field, message) => {
    expect(scheduleProblems(values(change))).toEqual({ [field]: message });
  });

  it('accepts the limits', () => {
    expect(scheduleProblems(values({ interval: '1000', name: 'x'.repeat(200) }))).toEqual({});
  });

  it('sends each subject for its kind only, the lists sorted and unique, and a default name', () => {
    const body = scheduleBody(values({ kind: 'metric', metricId: 'm', projectId: 'p', freq: 'month', byMonthday: '-1,15,3,15', byWeekday: '2',
      timeOfDay: '07:30:00', endsOn: '' }));
    expect(body).toMatchObject({ name: 'Log a metric', metricId: 'm', projectId: null, byMonthday: [3, 15, -1], byWeekday: [], timeOfDay: '07:30',
      endsOn: null, servings: null });
    expect(scheduleBody(values({ kind: 'metric', metricId: 'm' }), { metric: 'Weight' }).name).toBe('Log Weight');
    const once = scheduleBody(values({ kind: 'cook', recipeId: 'r', servings: '2', freq: 'once', interval: '4', endsOn: '2026-05-01' }));
    expect(once).toMatchObject({ name: 'Cook a recipe', interval: 1, endsOn: null, servings: 2, recipeId: 'r' });
    expect(Object.keys(withoutNulls(once))).not.toContain('endsOn');
  });
});
