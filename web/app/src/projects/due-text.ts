import { Temporal } from 'temporal-polyfill';

export type DueTone = 'overdue' | 'soon' | 'later';

const DAY_MS = 24 * 60 * 60 * 1000;

// Making a formatter costs far more than using one, and a board formats many due times.
const formatters = new Map<string, Intl.DateTimeFormat>();
function formatter(locale: string, options: Intl.DateTimeFormatOptions): Intl.DateTimeFormat {
  const key = `${locale}|${JSON.stringify(options)}`;
  let made = formatters.get(key);
  if (!made) formatters.set(key, (made = new Intl.DateTimeFormat(locale, options)));
  return made;
}

/**
 * A card's due line: "Due" or "Overdue, was due" and the time, as "Today",
 * "Tomorrow" or "Yesterday" with the short time, else the short month and day
 * (with the year when not this year) and the time, in `timeZone`.
 */
export function dueText(dueAt: string, now: number, timeZone: string, locale = 'en-US'): { text: string; tone: DueTone } {
  const due = Date.parse(dueAt);
  const tone: DueTone = due < now ? 'overdue' : due - now <= DAY_MS ? 'soon' : 'later';
  const dueDay = Temporal.Instant.fromEpochMilliseconds(due).toZonedDateTimeISO(timeZone).toPlainDate();
  const today = Temporal.Instant.fromEpochMilliseconds(now).toZonedDateTimeISO(timeZone).toPlainDate();
  const days = today.until(dueDay, { largestUnit: 'day' }).days;
  const time = formatter(locale, { timeZone, hour: 'numeric', minute: '2-digit' }).format(due);
  const named = days === 0 ? 'Today' : days === 1 ? 'Tomorrow' : days === -1 ? 'Yesterday' : null;
  const day = named ?? formatter(locale, {
    timeZone, month: 'short', day: 'numeric', ...(dueDay.year === today.year ? {} : { year: 'numeric' }),
  }).format(due);
  return { text: `${tone === 'overdue' ? 'Overdue, was due' : 'Due'} ${day}, ${time}`, tone };
}
