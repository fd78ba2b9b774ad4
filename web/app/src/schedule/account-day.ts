import { createAsync } from '@solidjs/router';
import { timeZoneOf, weekStartOf } from '../lib/core/time/account-time';
import { signedInAccount } from '../main/session/signed-in-account';

/** The signed-in account's today and week start, for pages that compute dates. */
export function createAccountDay() {
  const account = createAsync(() => signedInAccount());
  return {
    account,
    timeZone: () => timeZoneOf(account()),
    weekStartDay: () => weekStartOf(account()),
    today: () => Temporal.Now.plainDateISO(timeZoneOf(account())).toString(),
  };
}
