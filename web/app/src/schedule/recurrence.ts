
export type Freq = 'once' | 'day' | 'week' | 'month';

/** The rhythm of a schedule, as the form edits it and the API answers it. */
export type Rule = {
  freq: Freq;
  interval: number;
  byWeekday: readonly number[];
  byMonthday: readonly number[];
  startsOn: string;
  endsOn: string | null;
};

/** Days the page looks ahead for next dates before giving up. */
export const NEXT_DATES_HORIZON_DAYS = 1830;

/** The day on or before `date` that is weekday `weekStartDay` (1 Monday .. 7 Sunday). */
export function weekStartOf(date: Temporal.PlainDate, weekStartDay: number): Temporal.PlainDate {
  return date.subtract({ days: (date.dayOfWeek - weekStartDay + 7) % 7 });
}

function monthNumber(date: Temporal.PlainDate): number {
  return date.year * 12 + date.month - 1;
}

/** Which period of the rule `date` falls in, counted from the start; -1 before it. */
export function periodIndex(rule: Rule, date: Temporal.PlainDate, weekStartDay: number): number {
  const start = Temporal.PlainDate.from(rule.startsOn);
  if (Temporal.PlainDate.compare(date, start) < 0) return -1;
  switch (rule.freq) {
    case 'once':
      return date.equals(start) ? 0 : -1;
    case 'day':
      return start.until(date, { largestUnit: 'days' }).days;
    case 'week':
      return Math.floor(weekStartOf(start, weekStartDay).until(weekStartOf(date, weekStartDay), { largestUnit: 'days' }).days / 7);
    case 'month':
      return monthNumber(date) - monthNumber(start);
  }
}

export function occursOn(rule: Rule, date: Temporal.PlainDate, weekStartDay: number): boolean {
  if (Temporal.PlainDate.compare(date, Temporal.PlainDate.from(rule.startsOn)) < 0) return false;
  if (rule.endsOn && Temporal.PlainDate.compare(date, Temporal.PlainDate.from(rule.endsOn)) > 0) return false;
  const index = periodIndex(rule, date, weekStartDay);
  if (index < 0 || index % Math.max(1, rule.interval) !== 0) return false;
  switch (rule.freq) {
    case 'once':
      return date.equals(Temporal.PlainDate.from(rule.startsOn));
    case 'day':
      return true;
    case 'week':
      return rule.byWeekday.includes(date.dayOfWeek);
    case 'month':
      return rule.byMonthday.includes(date.day) || (rule.byMonthday.includes(-1) && date.day === date.daysInMonth);
  }
}

/** Up to `count` occurring dates on or after `from` (ISO dates). */
export function nextDates(rule: Rule, from: string, count: number, weekStartDay: number): string[] {
  const start = Temporal.PlainDate.from(rule.startsOn);
  const asked = Temporal.PlainDate.from(from);
  if (rule.freq === 'once') return Temporal.PlainDate.compare(start, asked) >= 0 ? [rule.startsOn] : [];
  const found: string[] = [];
  const end = rule.endsOn ? Temporal.PlainDate.from(rule.endsOn) : null;
  let day = Temporal.PlainDate.compare(asked, start) > 0 ? asked : start;
  for (let i = 0; i <= NEXT_DATES_HORIZON_DAYS && found.length < count; i++, day = day.add({ days: 1 })) {
    if (end && Temporal.PlainDate.compare(day, end) > 0) break;
    if (occursOn(rule, day, weekStartDay)) found.push(day.toString());
  }
  return found;
}
