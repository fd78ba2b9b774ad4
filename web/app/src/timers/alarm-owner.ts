import { createSignal } from 'solid-js';

const LOCK_NAME = 'morvantile:timer-alarm';
const FIRST_RETRY_MS = 1000;
const LONGEST_RETRY_MS = 30_000;
const FAILURES_BEFORE_PLAYING_ANYWAY = 5;

/**
 * Elects the one tab that plays timer alarms: the holder of a browser lock.
 * A tab asks for the lock when it starts and waits its turn; a key or pointer
 * press in a tab, or focusing it, takes the lock over. A request that fails
 * is retried after 1 s, doubling up to 30 s; after five failures the tab
 * plays sounds anyway.
 */
export function createAlarmOwner() {
  const [owns, setOwns] = createSignal(false);
  const [failures, setFailures] = createSignal(0);
  const locks = typeof navigator !== 'undefined' ? navigator.locks : undefined;
  let waiting: AbortController | null = null;
  let release: (() => void) | null = null;
  let retry: ReturnType<typeof setTimeout> | undefined;
  let stopped = false;

  const request = (steal: boolean) => {
    if (stopped || !locks) return;
    waiting?.abort();
    const controller = new AbortController();
    waiting = steal ? null : controller;
    const options: LockOptions = steal ? { steal: true } : { signal: controller.signal };
    locks
      .request(LOCK_NAME, options, () => {
        if (waiting === controller) waiting = null;
        setOwns(true);
        setFailures(0);
        return new Promise<void>((resolve) => (release = resolve));
      })
      .then(() => setOwns(false), (error: unknown) => {
        setOwns(false);
        const name = (error as { name?: string } | null)?.name;
        if (stopped || controller.signal.aborted) return;
        // Another tab took it over: wait for it again.
        if (name === 'AbortError') return request(false);
        const failed = failures() + 1;
        setFailures(failed);
        retry = setTimeout(() => request(false), Math.min(LONGEST_RETRY_MS, FIRST_RETRY_MS * 2 ** (failed - 1)));
      });
  };

  const takeOver = () => {
    if (!owns()) request(true);
  };

  request(false);
  return {
    /** Whether this tab plays the sounds. */
    plays: () => owns() || !locks || failures() >= FAILURES_BEFORE_PLAYING_ANYWAY,
    takeOver,
    stop() {
      stopped = true;
      clearTimeout(retry);
      waiting?.abort();
      release?.();
    },
  };
}
