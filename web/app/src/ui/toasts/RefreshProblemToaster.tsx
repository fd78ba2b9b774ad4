import { onCleanup } from 'solid-js';
import { errorText } from '../../lib/core/api/error-text';
import { onRefreshProblem } from '../../lib/core/data/refresh-problems';
import { replaceToasts } from './toast-queue';
import { ToastRegion } from './ToastRegion';

export const REFRESH_PROBLEM_REGION = 'refresh-problems';

/**
 * Tells the user that a page shows older data because a refresh failed. One
 * toast at a time; its "Retry" re-reads every key that failed since the last retry.
 */
export function RefreshProblemToaster() {
  const failed = new Map<string, () => Promise<void>>();
  const stop = onRefreshProblem((problem) => {
    failed.set(problem.key, problem.retry);
    replaceToasts(REFRESH_PROBLEM_REGION, {
      text: `Could not refresh: ${errorText(problem.error)}. Showing what was loaded before.`,
      retry: () => {
        const retries = [...failed.values()];
        failed.clear();
        for (const retry of retries) void retry().catch(() => undefined);
      },
    });
  });
  onCleanup(stop);
  return <ToastRegion region={REFRESH_PROBLEM_REGION} label="Refresh problems" duration={10_000} place="bottom" />;
}
