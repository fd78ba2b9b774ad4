import type { Rule } from './recurrence';

const WEEKDAY_NAMES = ['Monday', 'Tuesday', 'Wednesday', 'Thursday', 'Friday', 'Saturday', 'Sunday'];

/** 1st, 2nd, 3rd, 4th … 11th, 12th, 13th … 21st. */
export function ordinal(n: number): string {
  const tens = n % 100;
  if (tens >= 11 && tens <= 13) return `${n}th`;
  return `${n}${({ 1: 'st', 2: 'nd', 3: 'rd' } as Record<number, string>)[n % 10] ?? 'th'}`;
}

/** "7:30 AM"; midnight and noon read 12. */
export function twelveHourTime(timeOfDay: string): string {
  const [h, m] = timeOfDay.split(':').map(Number) as [number, number];
  return `${h % 12 === 0 ? 12 : h % 12}:${String(m).padStart(2, '0')} ${h < 12 ? 'AM' : 'PM'}`;
}

/** "Mon Mar 2": short weekday, short month and day, without the format's first comma. */
export function shortDayText(date: string, locale = 'en-US'): string {
  return Temporal.PlainDate.from(date).toLocaleString(locale, { weekday: 'short', month: 'short', day: 'numeric' }).replace(',', '');
}

function joinWithAnd(parts: string[]): string {
  return parts.length <= 1 ? (parts[0] ?? '') : `${parts.slice(0, -1).join(', ')} and ${parts[parts.length - 1]}`;
}

function shortWeekday(day: number): string {
  return WEEKDAY_NAMES[day - 1]!.slice(0, 3);
}

function weekSummary(days: readonly number[], interval: number): string {
  const sorted = [...new Set(days)].sort((a, b) => a - b);
  const short = sorted.map(shortWeekday).join(', ');
  if (interval <= 1) {
    if (sorted.length === 7) return 'Every day';
    if (sorted.join() === '1,2,3,4,5') return 'Weekdays';
    if (sorted.join() === '6,7') return 'Weekends';
    if (sorted.length === 1) return `Every ${WEEKDAY_NAMES[sorted[0]! - 1]}`;
    return short;
  }
  if (sorted.length === 1) {
    const name = WEEKDAY_NAMES[sorted[0]! - 1];
    return interval === 2 ? `Every other ${name}` : `Every ${ordinal(interval)} ${name}`;
  }
  const every = interval === 2 ? 'Every other week' : `Every ${interval} weeks`;
  return sorted.length > 0 ? `${every}: ${short}` : every;
}

function monthSummary(days: readonly number[], interval: number): string {
  const positive = [...new Set(days.filter((d) => d > 0))].sort((a, b) => a - b).map(ordinal);
  if (days.includes(-1)) positive.push('last day');
  const listed = joinWithAnd(positive);
  const text = listed.charAt(0).toUpperCase() + listed.slice(1);
  if (interval <= 1) return `${text} of the month`;
  return `${text} of every ${interval === 2 ? 'other' : ordinal(interval)} month`;
}

/** The rule in words, as lists and the form show it. */
export function ruleSummary(rule: Rule & { timeOfDay?: string | null }, locale = 'en-US'): string {
  let text: string;
  switch (rule.freq) {
    case 'once':
      text = `Once, ${shortDayText(rule.startsOn, locale)}`;
      break;
    case 'day':
      text = rule.interval <= 1 ? 'Every day' : `Every ${rule.interval} days`;
      break;
    case 'week':
      text = weekSummary(rule.byWeekday, rule.interval);
      break;
    case 'month':
      text = monthSummary(rule.byMonthday, rule.interval);
      break;
  }
  return rule.timeOfDay ? `${text}, ${twelveHourTime(rule.timeOfDay)}` : text;
}
