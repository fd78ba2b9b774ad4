/**
 * The desktop program's update prompt in the `app-notice` area: "Update"
 * waits for uploads and note saves, asks the leave confirmation, saves what
 * is pending and asks the shell to install the downloaded version, which
 * restarts the program.
 */
import { showUpdateNotice } from '../updates/update-notice';
import { confirmLeave } from './leave-confirmation';
import { dispatchPageHide } from './page-hide';
import { invokeShell } from './shell-bridge';

export function showUpdatePrompt(): void {
  showUpdateNotice('A new version is ready.', 'Update', install);
}

async function install(): Promise<void> {
  if (!(await confirmLeave())) {
    showUpdatePrompt();
    return;
  }
  dispatchPageHide();
  try {
    // On success the program restarts and this page ends with it; an answer
    // without a restart means no update was ready, and nothing more happens.
    await invokeShell('install_update');
  } catch {
    showUpdateNotice('The update could not be installed.', 'Try again', install);
  }
}
