import type { DayValue } from './metric-values';

/** Days between two plain dates (b − a). */
export function daysBetween(a: string, b: string): number {
  return Temporal.PlainDate.from(a).until(Temporal.PlainDate.from(b), { largestUnit: 'days' }).days;
}

const addDays = (date: string, days: number) => Temporal.PlainDate.from(date).add({ days }).toString();

/** A day counts as logged when its value is a number, or yes. */
export const isLogged = (day: DayValue) => typeof day.value === 'number' || day.value === true;

export interface Streaks {
  current: number;
  longest: number;
}

/** The run of logged days up to today (or yesterday when today is not logged yet), and the longest run. */
export function streaks(days: readonly DayValue[], today: string): Streaks {
  const logged = new Set(days.filter(isLogged).map((day) => day.day));
  let longest = 0;
  for (const date of [...logged].sort()) {
    if (logged.has(addDays(date, -1))) continue;
    let length = 1;
    while (logged.has(addDays(date, length))) length += 1;
    longest = Math.max(longest, length);
  }
  let end = logged.has(today) ? today : addDays(today, -1);
  let current = 0;
  while (logged.has(end)) {
    current += 1;
    end = addDays(end, -1);
  }
  return { current, longest };
}

export interface Extreme {
  value: number;
  day: string;
}

/** The lowest (first day reached) and highest (last day reached) of the numeric days. */
export function extremes(days: readonly DayValue[]): { lowest?: Extreme; highest?: Extreme } {
  let lowest: Extreme | undefined;
  let highest: Extreme | undefined;
  for (const day of [...days].sort((a, b) => (a.day < b.day ? -1 : 1))) {
    if (typeof day.value !== 'number') continue;
    if (!lowest || day.value < lowest.value) lowest = { value: day.value, day: day.day };
    if (!highest || day.value >= highest.value) highest = { value: day.value, day: day.day };
  }
  return { lowest, highest };
}

export interface Figures {
  daysLogged: number;
  yesDays?: number;
  yesRate?: number;
  total?: number;
  average?: number;
}

/** Days logged, and the yes figures of a yes/no metric or the total and average of the others. */
export function figures(days: readonly DayValue[], yesNo: boolean): Figures {
  if (yesNo) {
    const answered = days.filter((day) => typeof day.value === 'boolean');
    const yesDays = answered.filter((day) => day.value === true).length;
    return { daysLogged: days.length, yesDays, yesRate: answered.length > 0 ? yesDays / answered.length : undefined };
  }
  const numbers = days.map((day) => day.value).filter((value): value is number => typeof value === 'number');
  const total = numbers.reduce((sum, value) => sum + value, 0);
  return { daysLogged: days.length, total, average: numbers.length > 0 ? total / numbers.length : undefined };
}

/** The average of the numeric days from today − (n − 1) to today. */
export function recentAverage(days: readonly DayValue[], today: string, n: number): number | undefined {
  const from = addDays(today, -(n - 1));
  const numbers = days
    .filter((day) => day.day >= from && day.day <= today)
    .map((day) => day.value)
    .filter((value): value is number => typeof value === 'number');
  return numbers.length > 0 ? numbers.reduce((sum, value) => sum + value, 0) / numbers.length : undefined;
}


/** "{n} day" or "{n} days". */
export const dayCount = (n: number) => `${n.toLocaleString('en-US')} ${n === 1 ? 'day' : 'days'}`;

/** ", today" or ", {n} days ago" after "first" and "latest". */
export function agoText(day: string, today: string): string {
  const n = daysBetween(day, today);
  return n === 0 ? 'today' : `${dayCount(n)} ago`;
}

/** A share as a whole percentage, or "—". */
export const percentText = (share: number | undefined) => (share === undefined ? '—' : `${Math.round(share * 100)}%`);
