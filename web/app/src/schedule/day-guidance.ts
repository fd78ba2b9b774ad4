import { type CalendarEvent, durationText } from './calendar-events';
import { twelveHourTime } from './rule-summary';

/** Working hours, in minutes after midnight, that free time and guidance look at. */
export const WORKING_START = 7 * 60;
export const WORKING_END = 21 * 60;
const SLOT = 15;
const FULL_SHARE = 0.75;
const SEARCH_DAYS = 7;

type Span = { start: number; end: number };  // minutes after midnight of one day

export type Suggestion = { eventId: string; date: string; start: number; end: number; label: string };
export type GuidanceItem = {
  kind: 'overlap' | 'full-day';
  date: string;
  severity: 'high' | 'medium' | 'low';
  title: string;
  detail: string;
  eventIds: string[];
  start: number;
  suggestions: Suggestion[];
  keepFree?: Span;
};

const minutesOf = (time: Temporal.ZonedDateTime) => time.hour * 60 + time.minute;

export function clockText(minutes: number): string {
  return twelveHourTime(`${String(Math.floor(minutes / 60)).padStart(2, '0')}:${String(minutes % 60).padStart(2, '0')}`);
}
export const spanText = (span: Span) => `${clockText(span.start)} – ${clockText(span.end)}`;

function isBusy(event: CalendarEvent): boolean {
  return event.busy && !event.allDay && !event.occurrence.done && !event.occurrence.skipped;
}

function span(event: CalendarEvent): Span {
  const start = minutesOf(event.start);
  const sameDay = event.end.toPlainDate().equals(event.start.toPlainDate());
  return { start, end: sameDay ? minutesOf(event.end) : 24 * 60 };
}

/** The first minute of the day that still counts: working start, or now rounded up to a quarter hour on today. */
function windowStart(date: string, now: Temporal.ZonedDateTime): number {
  const today = now.toPlainDate().toString();
  if (date < today) return WORKING_END;
  if (date > today) return WORKING_START;
  return Math.max(WORKING_START, Math.ceil(minutesOf(now) / SLOT) * SLOT);
}

/** Busy time of the day clipped to [from, WORKING_END], as merged spans. */
function busySpans(events: CalendarEvent[], from: number): Span[] {
  const spans = events.filter(isBusy).map(span)
    .map((s) => ({ start: Math.max(s.start, from), end: Math.min(s.end, WORKING_END) }))
    .filter((s) => s.end > s.start)
    .sort((a, b) => a.start - b.start);
  const merged: Span[] = [];
  for (const s of spans) {
    const last = merged[merged.length - 1];
    if (last && s.start <= last.end) last.end = Math.max(last.end, s.end);
    else merged.push({ ...s });
  }
  return merged;
}

/** Free stretches of working time on a day of at least `minimum` minutes, aligned to quarter hours. */
export function freeGaps(date: string, events: CalendarEvent[], now: Temporal.ZonedDateTime, minimum: number): Span[] {
  const from = windowStart(date, now);
  const gaps: Span[] = [];
  let cursor = from;
  for (const busy of [...busySpans(events, from), { start: WORKING_END, end: WORKING_END }]) {
    const start = Math.ceil(cursor / SLOT) * SLOT, end = Math.floor(busy.start / SLOT) * SLOT;
    if (end - start >= minimum) gaps.push({ start, end });
    cursor = Math.max(cursor, busy.end);
  }
  return gaps;
}

function weekdayLabel(date: string, from: string): string {
  const days = Temporal.PlainDate.from(from).until(Temporal.PlainDate.from(date), { largestUnit: 'days' }).days;
  const day = Temporal.PlainDate.from(date);
  if (days === 0) return '';
  return `${days <= 6 ? day.toLocaleString('en-US', { weekday: 'long' }) : day.toLocaleString('en-US', { weekday: 'short', month: 'short', day: 'numeric' })}, `;
}

function listTitles(titles: string[]): string {
  if (titles.length === 1) return titles[0]!;
  if (titles.length === 2) return `${titles[0]} and ${titles[1]}`;
  if (titles.length === 3) return `${titles[0]}, ${titles[1]} and ${titles[2]}`;
  return `${titles[0]}, ${titles[1]} and ${titles.length - 2} more`;
}

/**
 * Overlapping plans and nearly full days from today on, with a way out for
 * each: the nearest free slot for all but the shortest plan of an overlap,
 * and the longest break to keep free on a full day.
 */
export function dayGuidance(events: CalendarEvent[], now: Temporal.ZonedDateTime): GuidanceItem[] {
  const nowInstant = now.toInstant();
  const relevant = events.filter((e) => isBusy(e) && Temporal.Instant.compare(e.end.toInstant(), nowInstant) > 0);
  const byDay = new Map<string, CalendarEvent[]>();
  for (const event of events) byDay.set(event.date, [...(byDay.get(event.date) ?? []), event]);
  const items: GuidanceItem[] = [];
  const suggested: { date: string; span: Span }[] = [];

  const slotFor = (event: CalendarEvent): Suggestion | undefined => {
    const length = span(event).end - span(event).start;
    const wanted = span(event).start;
    for (let offset = 0; offset < SEARCH_DAYS; offset++) {
      const date = Temporal.PlainDate.from(event.date).add({ days: offset }).toString();
      const others = (byDay.get(date) ?? []).filter((e) => e.id !== event.id && isBusy(e)).map(span);
      const taken = [...others, ...suggested.filter((s) => s.date === date).map((s) => s.span)];
      let best: number | undefined;
      for (let start = Math.ceil(windowStart(date, now) / SLOT) * SLOT; start + length <= WORKING_END; start += SLOT) {
        if (taken.some((t) => start < t.end && t.start < start + length)) continue;
        if (best === undefined || Math.abs(start - wanted) < Math.abs(best - wanted)) best = start;
      }
      if (best !== undefined) {
        const slot = { start: best, end: best + length };
        suggested.push({ date, span: slot });
        return { eventId: event.id, date, ...slot, label: `Move to ${weekdayLabel(date, event.date)}${spanText(slot)}` };
      }
    }
    return undefined;
  };

  for (const [date, dayEvents] of [...byDay].sort(([a], [b]) => (a < b ? -1 : 1))) {
    const timed = dayEvents.filter((e) => relevant.includes(e))
      .sort((a, b) => span(a).start - span(b).start || span(b).end - span(a).end);
    let cluster: CalendarEvent[] = [];
    let latestEnd = -1;
    const close = () => {
      if (cluster.length >= 2) {
        const range = { start: Math.min(...cluster.map((e) => span(e).start)), end: Math.max(...cluster.map((e) => span(e).end)) };
        const lengths = cluster.map((e) => span(e).end - span(e).start);
        const keep = lengths.indexOf(Math.min(...lengths));
        items.push({
          kind: 'overlap', date, severity: 'low', start: range.start,
          title: `Plans overlap ${spanText(range)}`,
          detail: `${listTitles(cluster.map((e) => e.title))} overlap ${spanText(range)}.`,
          eventIds: cluster.map((e) => e.id),
          suggestions: cluster.filter((_, i) => i !== keep).map(slotFor).filter((s): s is Suggestion => s !== undefined),
        });
      }
      cluster = [];
    };
    for (const event of timed) {
      if (span(event).start >= latestEnd) close();
      cluster.push(event);
      latestEnd = Math.max(latestEnd, span(event).end);
    }
    close();

    if (date >= now.toPlainDate().toString()) {
      const busy = busySpans(dayEvents, WORKING_START).reduce((sum, s) => sum + s.end - s.start, 0);
      if (busy >= FULL_SHARE * (WORKING_END - WORKING_START)) {
        const gaps = freeGaps(date, dayEvents, now, SLOT).sort((a, b) => b.end - b.start - (a.end - a.start));
        const longest = gaps[0];
        items.push({
          kind: 'full-day', date, severity: 'low', start: WORKING_START, title: `${durationText(busy)} booked`,
          detail: longest ? `Your longest break is ${durationText(longest.end - longest.start)}.` : 'There is no break in your day.',
          eventIds: dayEvents.filter(isBusy).map((e) => e.id), suggestions: [], keepFree: longest,
        });
      }
    }
  }
  const rank = { high: 0, medium: 1, low: 2 };
  return items.sort((a, b) => rank[a.severity] - rank[b.severity] || (a.date < b.date ? -1 : a.date > b.date ? 1 : a.start - b.start));
}
