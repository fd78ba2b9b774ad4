import 'temporal-polyfill/global';
import { describe, expect, it } from 'vitest';
import { type CalendarView, rangeChunks, viewHeading, viewRange } from './calendar-views';

const d = (text: string) => Temporal.PlainDate.from(text);

describe('calendar views', () => {
  it.each<[CalendarView, string, number, string, string, string, string]>([
    ['day', '2026-03-04', 1, '2026-03-04', '2026-03-04', 'Wed, March 4', '2026'],
    ['week', '2026-03-04', 1, '2026-03-02', '2026-03-08', 'Mar 2 – 8', '2026'],
    ['week', '2026-03-04', 7, '2026-03-01', '2026-03-07', 'Mar 1 – 7', '2026'],
    ['week', '2026-03-31', 1, '2026-03-30', '2026-04-05', 'Mar 30 – Apr 5', '2026'],
    ['week', '2026-12-31', 1, '2026-12-28', '2027-01-03', 'Dec 28, 2026 – Jan 3, 2027', ''],
    ['four-weeks', '2026-03-04', 1, '2026-03-02', '2026-03-29', 'Mar 2 – 29', '2026'],
    ['month', '2026-02-10', 1, '2026-01-26', '2026-03-01', 'February 2026', ''],
    ['quarter', '2026-05-20', 1, '2026-04-01', '2026-06-30', 'Q2 2026', ''],
    ['year', '2028-05-20', 1, '2028-01-01', '2028-12-31', '2028', ''],
    ['agenda', '2026-03-04', 1, '2026-03-04', '2026-04-02', 'Mar 4 – Apr 2', '2026'],
  ])('%s of %s (week from %i)', (view, anchor, weekStart, start, end, title, subtitle) => {
    const range = viewRange(view, d(anchor), weekStart);
    expect([range.start.toString(), range.end.toString()]).toEqual([start, end]);
    expect(viewHeading(view, d(anchor), range)).toEqual({ title, subtitle });
  });

  it('reads a year in chunks of at most 92 days', () => {
    const chunks = rangeChunks(viewRange('year', d('2026-06-01'), 1));
    expect(chunks).toEqual([
      { from: '2026-01-01', to: '2026-04-02' },
      { from: '2026-04-03', to: '2026-07-03' },
      { from: '2026-07-04', to: '2026-10-03' },
      { from: '2026-10-04', to: '2026-12-31' },
    ]);
  });
});
