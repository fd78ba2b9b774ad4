import { query, revalidate } from '@solidjs/router';
import { createSignal } from 'solid-js';
import type { Account, AccountSettings } from './account';
import { readSignedInAccount, saveAccountSettings } from './session-requests';

/** The signed-in account, or null; the app layout's guard reads it. */
export const signedInAccount = query(() => readSignedInAccount(), 'auth:guard');

/** Settings shown while a save is on its way, keyed by the account they belong to. */
const [pending, setPending] = createSignal<{ accountId: string; settings: AccountSettings; seq: number } | null>(null);
let sequence = 0;
// Saves go out one after another in the order the changes were made.
let sendQueue: Promise<unknown> = Promise.resolve();

/** The settings to show for an account: a pending change of this account wins. */
export function shownSettings(account: Account | null | undefined): AccountSettings {
  const change = pending();
  if (account && change && change.accountId === account.id) return change.settings;
  return account?.settings ?? {};
}

/**
 * Changes the account settings optimistically: the change shows at once and
 * is saved whole; a failed save drops it, so the server's settings show again.
 */
export async function changeSettings(account: Account, change: (copy: AccountSettings) => void): Promise<void> {
  const copy = structuredClone(shownSettings(account)) as AccountSettings;
  change(copy);
  const seq = ++sequence;
  setPending({ accountId: account.id, settings: copy, seq });
  const send = sendQueue.then(() => saveAccountSettings(copy));
  sendQueue = send.catch(() => undefined);
  try {
    await send;
    await revalidate(signedInAccount.key);
  } finally {
    if (pending()?.seq === seq) setPending(null);
  }
}
