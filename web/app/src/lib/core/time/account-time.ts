import type { Account } from '../../../main/session/account';

/** The zone that decides an account's days: its own, else the device's. */
export function accountTimeZone(account: Pick<Account, 'timezone'> | null | undefined): string {
  return account?.timezone || Intl.DateTimeFormat().resolvedOptions().timeZone || 'UTC';
}

/** The first day of the account's week (1 Monday .. 7 Sunday): its own, else the locale's, else Sunday. */
export function accountWeekStart(account: Pick<Account, 'weekStartDay'> | null | undefined, locale = navigator.language): number {
  if (account?.weekStartDay && account.weekStartDay >= 1 && account.weekStartDay <= 7) return account.weekStartDay;
  try {
    const info = (new Intl.Locale(locale) as Intl.Locale & { weekInfo?: { firstDay: number }; getWeekInfo?: () => { firstDay: number } });
    const first = info.getWeekInfo?.().firstDay ?? info.weekInfo?.firstDay;
    if (first && first >= 1 && first <= 7) return first;
  } catch {
    // An unknown locale tag has no week information.
  }
  return 7;
}
