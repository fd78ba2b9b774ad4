/**
 * The sign-in page's side of the desktop hand-off, loaded only inside the
 * desktop program: the shell opens the system browser, the person approves
 * there, and the shell hands back a one-time code that is exchanged here for
 * a session token kept in the keychain.
 */
import { api } from '../../lib/core/api/client';
import { leavePage } from '../../lib/core/api/page-leave';
import { keepSessionToken } from '../../lib/core/api/session-token';
import { invokeShell, listenToShell } from '../desktop/shell-bridge';
import { checkAccountChange } from './account-change-check';
import { storeReturnAddress, takeReturnAddress } from './return-address';
import { onboardingCompleted, readSignedInAccount } from './session-requests';

/** What the shell sends with its `sign-in` event. */
export type HandOff = { code: string; codeVerifier: string; deviceName: string };

/** Stores the return address and asks the shell to open the browser. */
export async function startDesktopSignIn(next: string | null): Promise<void> {
  storeReturnAddress(next);
  await invokeShell('start_sign_in');
}

/** Calls `handler` with each finished sign-in the shell reports; resolves to the unsubscription. */
export function listenForHandOff(handler: (handOff: HandOff) => void): Promise<() => void> {
  return listenToShell<HandOff>('sign-in', handler);
}

/** Exchanges the hand-off for a session token, keeps it, and loads where the person goes next. */
export async function finishDesktopSignIn(handOff: HandOff): Promise<never> {
  const { token } = await api.exchangeDesktopCode({
    body: { code: handOff.code, codeVerifier: handOff.codeVerifier, deviceName: handOff.deviceName },
    meta: { silent: true },
  });
  await keepSessionToken(token);
  const account = await readSignedInAccount();
  if (!account) throw new Error('The new session was not accepted.');
  checkAccountChange(account);
  const destination = (await onboardingCompleted()) ? (takeReturnAddress() ?? '/') : '/setup';
  return leavePage(destination, { replace: true });
}
