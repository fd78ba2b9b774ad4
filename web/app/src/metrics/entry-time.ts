/** A local date and time as the "When" field holds it: YYYY-MM-DDTHH:MM. */
export type LocalMinute = string;

const minuteOf = (dateTime: Temporal.PlainDateTime): LocalMinute => dateTime.toString({ smallestUnit: 'minute' });

/**
 * Where the "When" field of a new entry starts, and whether the address chose
 * it: the address's date at its time (12:00 without a valid one) when that is
 * before now; a past date at the current time of day otherwise; now for a
 * future or missing date.
 */
export function initialEntryTime(
  now: Temporal.PlainDateTime,
  date: string | undefined,
  time: string | undefined,
): { value: LocalMinute; fromAddress: boolean } {
  const day = date && /^\d{4}-\d{2}-\d{2}$/.test(date) ? tryDate(date) : undefined;
  if (!day) return { value: minuteOf(now), fromAddress: false };
  const clock = time && /^\d{2}:\d{2}$/.test(time) ? tryTime(time) : undefined;
  const candidate = day.toPlainDateTime(clock ?? new Temporal.PlainTime(12, 0));
  if (Temporal.PlainDateTime.compare(candidate, now) < 0) return { value: minuteOf(candidate), fromAddress: true };
  if (Temporal.PlainDate.compare(day, now.toPlainDate()) < 0)
    return { value: minuteOf(day.toPlainDateTime(now.toPlainTime())), fromAddress: true };
  return { value: minuteOf(now), fromAddress: false };
}

function tryDate(text: string) {
  try {
    return Temporal.PlainDate.from(text, { overflow: 'reject' });
  } catch {
    return undefined;
  }
}

function tryTime(text: string) {
  try {
    return Temporal.PlainTime.from(text, { overflow: 'reject' });
  } catch {
    return undefined;
  }
}

/** The instant of a local date and time in a time zone, or undefined when it does not read. */
export function instantOf(value: LocalMinute, zone: string): string | undefined {
  try {
    return Temporal.PlainDateTime.from(value).toZonedDateTime(zone).toInstant().toString();
  } catch {
    return undefined;
  }
}

/** Now in a time zone, to the minute, as the "When" field's largest value. */
export const nowIn = (zone: string) => Temporal.Now.plainDateTimeISO(zone);
