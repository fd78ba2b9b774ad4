/** How often a pending export is read again: 2000 × 1.5^n ms, at most 15000 ms, for 90 re-reads. */

export const MAX_EXPORT_REREADS = 90;

export function exportPollDelay(n: number): number {
  return Math.min(2000 * 1.5 ** n, 15000);
}

/**
 * Re-reads while `pending()` says so, waiting by the schedule above; stops
 * after the last re-read and calls `exhausted`. Returns a function that stops.
 */
export function pollPendingExport(options: {
  pending: () => boolean;
  reread: () => Promise<unknown>;
  exhausted: () => void;
  setTimer?: (run: () => void, ms: number) => unknown;
  clearTimer?: (timer: unknown) => void;
}): () => void {
  const setTimer = options.setTimer ?? ((run, ms) => setTimeout(run, ms));
  const clearTimer = options.clearTimer ?? ((timer) => clearTimeout(timer as ReturnType<typeof setTimeout>));
  let n = 0;
  let timer: unknown;
  let stopped = false;
  const schedule = () => {
    if (stopped || !options.pending()) return;
    if (n >= MAX_EXPORT_REREADS) {
      options.exhausted();
      return;
    }
    timer = setTimer(() => {
      n++;
      void options.reread().catch(() => undefined).then(schedule);
    }, exportPollDelay(n));
  };
  schedule();
  return () => {
    stopped = true;
    clearTimer(timer);
  };
}
