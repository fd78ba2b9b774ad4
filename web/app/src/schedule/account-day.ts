import { createAsync } from '@solidjs/router';
import { Temporal } from 'temporal-polyfill';
import { accountTimeZone, accountWeekStart } from '../lib/core/time/account-time';
import { signedInAccount } from '../main/session/signed-in-account';

/** The signed-in account's today and week start, for pages that compute dates. */
export function createAccountDay() {
  const account = createAsync(() => signedInAccount());
  return {
    account,
    timeZone: () => accountTimeZone(account()),
    weekStartDay: () => accountWeekStart(account()),
    today: () => Temporal.Now.plainDateISO(accountTimeZone(account())).toString(),
  };
}
