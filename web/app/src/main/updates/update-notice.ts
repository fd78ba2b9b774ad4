/**
 * Notices about a new version, in the `app-notice` region: one at a time, no
 * time-out. Pressing the action first refuses while uploads run (the notice
 * says so and keeps the same action), then waits up to 10 seconds for
 * pending note saves, then runs the action.
 */
import { toastRegion } from '../../lib/core/toasts/toast-store';
import { noteSavesSettled, uploadsInProgress } from './pending-work';

const SAVES_WAIT_MS = 10_000;

export function showUpdateNotice(text: string, label: string, run: () => unknown): void {
  toastRegion('app-notice').show({
    text,
    action: {
      label,
      run: async () => {
        if (uploadsInProgress()) {
          showUpdateNotice(`Files are still uploading. ${label} when they finish.`, label, run);
          return;
        }
        await noteSavesSettled(SAVES_WAIT_MS);
        await run();
      },
    },
  }, { replace: true });
}
