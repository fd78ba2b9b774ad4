/**
 * What signing out and deleting the account share: the desktop shell forgets
 * its token, every account key is wiped, the device is marked signed out, and
 * nothing still running in this page can write an account key again.
 */
import { inDesktopShell } from '../../lib/core/api/shell-connection';
import { forgetSessionToken } from '../../lib/core/api/session-token';
import { log } from '../../lib/core/telemetry/log';
import { ignoreAccountKeyWrites, wipeAccountKeys, writeStored } from '../../lib/core/storage/local-storage';
import { LAST_ACCOUNT_KEY } from '../../lib/core/storage/storage-keys';

export async function closeAccountSession(): Promise<void> {
  if (inDesktopShell()) {
    try {
      await forgetSessionToken();
    } catch (error) {
      // The server has ended the session already; a token left in the keychain no longer signs in.
      log.warn(`Could not delete the session from the keychain: ${String(error)}`);
    }
  }
  ignoreAccountKeyWrites();
  wipeAccountKeys();
  writeStored(LAST_ACCOUNT_KEY, '');
}
