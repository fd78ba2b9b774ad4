import 'temporal-polyfill/global';
import { describe, expect, it } from 'vitest';
import { eventOf } from './calendar-events';
import { dayGuidance, freeGaps, spanText } from './day-guidance';
import type { Occurrence } from './schedule-kinds';

const ZONE = 'Europe/Paris';
const occurrence = (name: string, date: string, timeOfDay: string | null, kind: Occurrence['kind'] = 'project', extra: Partial<Occurrence> = {}): Occurrence => ({
  scheduleId: name, name, kind, freq: 'week', subject: null, originalDate: date, date, timeOfDay, moved: false, done: false, skipped: false,
  metricId: null, projectId: null, tagId: null, recipeId: null, mealId: null, servings: null, ...extra,
});
const at = (text: string) => Temporal.PlainDateTime.from(text).toZonedDateTime(ZONE);
const events = (...list: Occurrence[]) => list.map((o) => eventOf(o, ZONE));

describe('free time', () => {
  it('lists the working hours around busy plans, from now on today', () => {
    const day = events(occurrence('A', '2026-03-04', '09:00'), occurrence('B', '2026-03-04', '12:30', 'review'), occurrence('C', '2026-03-04', '20:30', 'task'));
    expect(freeGaps('2026-03-04', day, at('2026-03-03T12:00'), 60).map(spanText))
      .toEqual(['7:00 AM – 9:00 AM', '10:00 AM – 12:30 PM', '1:00 PM – 8:30 PM']);
    expect(freeGaps('2026-03-04', day, at('2026-03-04T10:07'), 60).map(spanText)).toEqual(['10:15 AM – 12:30 PM', '1:00 PM – 8:30 PM']);
  });

  it('leaves out done and skipped plans', () => {
    const day = events(occurrence('A', '2026-03-04', '09:00', 'project', { done: true }));
    expect(freeGaps('2026-03-04', day, at('2026-03-03T12:00'), 60).map(spanText)).toEqual(['7:00 AM – 9:00 PM']);
  });
});

describe('guidance', () => {
  it('two 60-minute plans at 09:00 and 09:30 overlap; the later one gets the free hour nearest its time', () => {
    const day = events(occurrence('Write', '2026-03-04', '09:00'), occurrence('Read', '2026-03-04', '09:30'), occurrence('Gym', '2026-03-04', '10:30', 'workout'));
    const [item] = dayGuidance(day, at('2026-03-04T07:00'));
    expect(item).toMatchObject({ kind: 'overlap', title: 'Plans overlap 9:00 AM – 10:30 AM', detail: 'Write and Read overlap 9:00 AM – 10:30 AM.' });
    expect(item!.suggestions.map((s) => [s.eventId, s.label])).toEqual([['plans:Read:2026-03-04', 'Move to 8:00 AM – 9:00 AM']]);
  });

  it('looks at the next days when the day has no room, naming the weekday', () => {
    const plans = Array.from({ length: 14 }, (_, h) => occurrence(`P${h}`, '2026-03-04', `${String(7 + h).padStart(2, '0')}:00`));
    plans.push(occurrence('Extra', '2026-03-04', '09:00'));
    const items = dayGuidance(events(...plans), at('2026-03-04T06:00'));
    const overlap = items.find((i) => i.kind === 'overlap')!;
    expect(overlap.suggestions[0]!.label).toBe('Move to Thursday, 9:00 AM – 10:00 AM');
    expect(items.find((i) => i.kind === 'full-day')).toMatchObject({ title: '14 h booked', detail: 'There is no break in your day.' });
  });

  it('past plans and all-day plans never count', () => {
    const day = events(occurrence('A', '2026-03-04', '09:00'), occurrence('B', '2026-03-04', '09:00'), occurrence('C', '2026-03-04', null), occurrence('D', '2026-03-04', null));
    expect(dayGuidance(day, at('2026-03-04T12:00'))).toEqual([]);
  });
});
