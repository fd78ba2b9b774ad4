import type { Account } from '../../../main/session/account';

/** The account's time zone, else the device's. */
export function timeZoneOf(account: Pick<Account, 'timezone'> | null | undefined): string {
  return account?.timezone || Temporal.Now.timeZoneId();
}

/** The account's first day of the week (1 = Monday … 7 = Sunday), else the locale's, else Sunday. */
export function weekStartOf(account: Pick<Account, 'weekStartDay'> | null | undefined): number {
  if (account?.weekStartDay) return account.weekStartDay;
  const locale = new Intl.Locale(navigator.language) as Intl.Locale & { getWeekInfo?: () => { firstDay: number }; weekInfo?: { firstDay: number } };
  return locale.getWeekInfo?.().firstDay ?? locale.weekInfo?.firstDay ?? 7;
}

/** Today's date in a time zone, as YYYY-MM-DD. */
export const todayIn = (zone: string) => Temporal.Now.plainDateISO(zone).toString();

/** The date an instant falls on in a time zone. */
export const dateOf = (instant: string, zone: string) =>
  Temporal.Instant.from(instant).toZonedDateTimeISO(zone).toPlainDate().toString();

/** A plain date in the user's locale, medium length ("Dec 18, 2026"). */
export const mediumDate = (date: string) =>
  Temporal.PlainDate.from(date).toLocaleString(undefined, { dateStyle: 'medium' });

/** An instant as a medium date and short time in a time zone. */
export const momentText = (instant: string, zone: string) =>
  Temporal.Instant.from(instant).toLocaleString(undefined, { dateStyle: 'medium', timeStyle: 'short', timeZone: zone });
