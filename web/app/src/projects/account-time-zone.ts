import type { Account } from '../main/session/account';
import { deviceTimeZone } from '../main/session/device-preferences';

/** The zone that day boundaries and shown times follow: the account's, else the device's, else UTC. */
export function accountTimeZone(account: Account | null | undefined): string {
  return account?.timezone || deviceTimeZone() || 'UTC';
}
