import { Temporal } from 'temporal-polyfill';

/** A `datetime-local` value in `timeZone` from an instant; empty for none. */
export function localInputOf(instant: string | null, timeZone: string): string {
  if (!instant) return '';
  return Temporal.Instant.from(instant).toZonedDateTimeISO(timeZone).toPlainDateTime().toString({ smallestUnit: 'minute' });
}

/** The instant of a `datetime-local` value in `timeZone`: null for empty, undefined when it does not parse. */
export function instantOfLocal(value: string, timeZone: string): string | null | undefined {
  if (value.trim() === '') return null;
  try {
    return Temporal.PlainDateTime.from(value.trim()).toZonedDateTime(timeZone).toInstant().toString({ smallestUnit: 'millisecond' });
  } catch {
    return undefined;
  }
}
