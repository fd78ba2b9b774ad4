import { query } from '@solidjs/router';
import { leavePage } from '../../lib/core/api/page-leave';
import { accountReadKeys, registerAccountReadKeys } from '../../lib/core/data/account-read-keys';
import { refresh } from '../../lib/core/data/refresh';
import { createSettingsWriter } from '../../lib/core/settings/settings-writer';
import type { Account, AccountSettings } from './account';
import { checkAccountChange } from './account-change-check';
import { installBackForwardGuard } from './back-forward-guard';
import { readSignedInAccount, saveAccountSettings } from './session-requests';

registerAccountReadKeys('auth:guard', 'auth:guest');

const settingsWriter = createSettingsWriter<AccountSettings>(async (settings) => {
  const saved = await saveAccountSettings(settings);
  void refresh(accountReadKeys());
  return saved;
});

/**
 * Reads who is signed in and runs the account change check on the answer; a
 * page that must not keep what it holds reloads instead of showing it.
 */
export async function readCheckedAccount(): Promise<Account | null> {
  const account = await readSignedInAccount();
  if (checkAccountChange(account) === 'reload') {
    return leavePage(location.pathname + location.search + location.hash, { replace: true });
  }
  settingsWriter.accountRead(account);
  return account;
}

/** The signed-in account, or null; the signed-in frame sends nobody to sign in. */
export const signedInAccount = query(() => readCheckedAccount(), 'auth:guard');

/** The same read for guest pages, which send a signed-in user home. */
export const guestAccount = query(() => readCheckedAccount(), 'auth:guest');

/** The settings to show for an account: its pending change wins. */
export const shownSettings = (account: Account | null | undefined) => settingsWriter.shown(account);

/** Changes the account settings optimistically through the shared writer. */
export const changeSettings = (account: Account, change: (copy: AccountSettings) => void) =>
  settingsWriter.change(account, change);

// A page restored from the back-forward cache checks the device's account again.
installBackForwardGuard();
