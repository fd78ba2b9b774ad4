import { weekStartOf } from './recurrence';

export type CalendarView = 'day' | 'week' | 'four-weeks' | 'month' | 'quarter' | 'year' | 'agenda';

export const VIEWS: { view: CalendarView; label: string }[] = [
  { view: 'day', label: 'Day' },
  { view: 'week', label: 'Week' },
  { view: 'four-weeks', label: '4 weeks' },
  { view: 'month', label: 'Month' },
  { view: 'quarter', label: 'Quarter' },
  { view: 'year', label: 'Year' },
  { view: 'agenda', label: 'Schedule' },
];

export function isView(text: string | undefined | null): text is CalendarView {
  return VIEWS.some((v) => v.view === text);
}

/** First and last day (inclusive) that a view shows for its anchor date. */
export type DateRange = { start: Temporal.PlainDate; end: Temporal.PlainDate };

export function viewRange(view: CalendarView, anchor: Temporal.PlainDate, weekStartDay: number): DateRange {
  switch (view) {
    case 'day':
      return { start: anchor, end: anchor };
    case 'week': {
      const start = weekStartOf(anchor, weekStartDay);
      return { start, end: start.add({ days: 6 }) };
    }
    case 'four-weeks': {
      const start = weekStartOf(anchor, weekStartDay);
      return { start, end: start.add({ days: 27 }) };
    }
    case 'month': {
      const first = anchor.with({ day: 1 });
      const last = anchor.with({ day: anchor.daysInMonth });
      return { start: weekStartOf(first, weekStartDay), end: weekStartOf(last, weekStartDay).add({ days: 6 }) };
    }
    case 'quarter': {
      const first = anchor.with({ month: Math.floor((anchor.month - 1) / 3) * 3 + 1, day: 1 });
      const third = first.add({ months: 2 });
      return { start: first, end: third.with({ day: third.daysInMonth }) };
    }
    case 'year':
      return { start: anchor.with({ month: 1, day: 1 }), end: anchor.with({ month: 12, day: 31 }) };
    case 'agenda':
      return { start: anchor, end: anchor.add({ days: 29 }) };
  }
}

/** The anchor one step back (-1) or on (1). */
export function stepAnchor(view: CalendarView, anchor: Temporal.PlainDate, direction: 1 | -1): Temporal.PlainDate {
  const by: Record<CalendarView, Temporal.DurationLike> = {
    day: { days: 1 }, week: { days: 7 }, 'four-weeks': { days: 28 }, month: { months: 1 }, quarter: { months: 3 },
    year: { months: 12 }, agenda: { days: 30 },
  };
  return direction > 0 ? anchor.add(by[view]) : anchor.subtract(by[view]);
}

/** Ranges of at most `days` days covering the range, for reads the API limits. */
export function rangeChunks(range: DateRange, days = 92): { from: string; to: string }[] {
  const chunks: { from: string; to: string }[] = [];
  for (let start = range.start; Temporal.PlainDate.compare(start, range.end) <= 0; start = start.add({ days })) {
    const end = start.add({ days: days - 1 });
    chunks.push({ from: start.toString(), to: (Temporal.PlainDate.compare(end, range.end) > 0 ? range.end : end).toString() });
  }
  return chunks;
}

function format(date: Temporal.PlainDate, locale: string, options: Intl.DateTimeFormatOptions): string {
  return date.toLocaleString(locale, options);
}

/** The heading of a view and its subtitle (the year, when the range lies in one). */
export function viewHeading(view: CalendarView, anchor: Temporal.PlainDate, range: DateRange, locale = 'en-US') {
  switch (view) {
    case 'day':
      return { title: format(anchor, locale, { weekday: 'short', month: 'long', day: 'numeric' }), subtitle: String(anchor.year) };
    case 'month':
      return { title: format(anchor, locale, { month: 'long', year: 'numeric' }), subtitle: '' };
    case 'quarter':
      return { title: `Q${Math.floor((anchor.month - 1) / 3) + 1} ${anchor.year}`, subtitle: '' };
    case 'year':
      return { title: String(anchor.year), subtitle: '' };
    default: {
      const { start, end } = range;
      const sameYear = start.year === end.year;
      if (!sameYear) {
        const withYear: Intl.DateTimeFormatOptions = { month: 'short', day: 'numeric', year: 'numeric' };
        return { title: `${format(start, locale, withYear)} – ${format(end, locale, withYear)}`, subtitle: '' };
      }
      const first = format(start, locale, { month: 'short', day: 'numeric' });
      const second = start.month === end.month ? String(end.day) : format(end, locale, { month: 'short', day: 'numeric' });
      return { title: `${first} – ${second}`, subtitle: String(start.year) };
    }
  }
}

/** Every day of the range, in order. */
export function daysOf(range: DateRange): Temporal.PlainDate[] {
  const days: Temporal.PlainDate[] = [];
  for (let day = range.start; Temporal.PlainDate.compare(day, range.end) <= 0; day = day.add({ days: 1 })) days.push(day);
  return days;
}
