import { twelveHourTime } from './rule-summary';
import { DEFAULT_MINUTES, KIND_LABELS, type Occurrence } from './schedule-kinds';

/** An occurrence as the calendar draws it. */
export type CalendarEvent = {
  id: string;
  title: string;
  allDay: boolean;
  start: Temporal.ZonedDateTime;
  end: Temporal.ZonedDateTime;
  /** The day it shows on. */
  date: string;
  busy: boolean;
  recurring: boolean;
  /** A task from an earlier day shown on today. */
  carried: boolean;
  kindLabel: string;
  occurrence: Occurrence;
};

export function eventOf(o: Occurrence, timeZone: string, carriedOnto?: string): CalendarEvent {
  const date = carriedOnto ?? o.date;
  const day = Temporal.PlainDate.from(date);
  const timed = !carriedOnto && o.timeOfDay !== null;
  const start = timed
    ? day.toZonedDateTime({ timeZone, plainTime: Temporal.PlainTime.from(o.timeOfDay!) })
    : day.toZonedDateTime({ timeZone });
  const end = timed ? start.add({ minutes: DEFAULT_MINUTES[o.kind] }) : day.add({ days: 1 }).toZonedDateTime({ timeZone });
  return {
    id: `plans:${carriedOnto ? 'carried:' : ''}${o.scheduleId}:${o.originalDate}`,
    title: o.name,
    allDay: !timed,
    start,
    end,
    date,
    busy: timed,
    recurring: !carriedOnto,
    carried: !!carriedOnto,
    kindLabel: KIND_LABELS[o.kind],
    occurrence: o,
  };
}

/** All-day first, then by start, longer first, then title. */
export function compareEvents(a: CalendarEvent, b: CalendarEvent): number {
  if (a.allDay !== b.allDay) return a.allDay ? -1 : 1;
  const byStart = Temporal.ZonedDateTime.compare(a.start, b.start);
  if (byStart !== 0) return byStart;
  const byLength = Temporal.ZonedDateTime.compare(b.end, a.end);
  if (byLength !== 0) return byLength;
  return a.title.localeCompare(b.title);
}

/** "7:00 – 8:00 AM" style range of a timed event, or "Any time". */
export function timeRangeText(event: CalendarEvent): string {
  if (event.allDay) return 'Any time';
  const from = twelveHourTime(event.start.toPlainTime().toString().slice(0, 5));
  const to = twelveHourTime(event.end.toPlainTime().toString().slice(0, 5));
  return `${from} – ${to}`;
}

/** "45 min", "2 h", "1 h 30 min". */
export function durationText(minutes: number): string {
  const h = Math.floor(minutes / 60), m = minutes % 60;
  if (h === 0) return `${m} min`;
  return m === 0 ? `${h} h` : `${h} h ${m} min`;
}
