/**
 * Watches for a downloaded update inside the desktop program: subscribes to
 * `update-ready`, then asks `update_ready` in case the update was found
 * before this page loaded. Either way the prompt shows once per page life.
 */
import { log } from '../../lib/core/telemetry/log';
import { errorText } from '../../lib/core/api/error-text';
import { invokeShell, listenToShell } from './shell-bridge';
import { showUpdatePrompt } from './update-prompt';

let prompted = false;

function promptOnce(): void {
  if (prompted) return;
  prompted = true;
  showUpdatePrompt();
}

export async function watchDesktopUpdates(): Promise<void> {
  try {
    await listenToShell('update-ready', () => promptOnce());
    if ((await invokeShell('update_ready')) === true) promptOnce();
  } catch (error) {
    log.warn(`Could not watch for updates: ${typeof error === 'string' ? error : errorText(error)}`);
  }
}
