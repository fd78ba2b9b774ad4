import { ApiRequestError } from '../../lib/core/api/api-request-error';
import { leavePage } from '../../lib/core/api/page-leave';
import { closeAccountSession } from './end-of-account-session';
import { signOutRequest } from './session-requests';

/**
 * Ends the session on this device. An answer that the session was already
 * gone counts as success; any other failure is thrown and nothing is wiped.
 */
export async function signOut(): Promise<never> {
  try {
    await signOutRequest();
  } catch (error) {
    if (!(error instanceof ApiRequestError && error.code === 'unauthorized')) throw error;
  }
  await closeAccountSession();
  return leavePage('/login');
}
