import { createSignal, onCleanup } from 'solid-js';

export const RESEND_WAIT_MS = 60_000;

/** Whole seconds left until `readyAt`, rounded up; 0 once it has passed. */
export function secondsLeft(readyAt: number, now: number): number {
  return Math.max(0, Math.ceil((readyAt - now) / 1000));
}

/** A count-down of whole seconds that ticks every second; restarted after each send. */
export function createResendCountdown() {
  const [readyAt, setReadyAt] = createSignal(0);
  const [now, setNow] = createSignal(Date.now());
  const timer = setInterval(() => setNow(Date.now()), 1000);
  onCleanup(() => clearInterval(timer));
  return {
    seconds: () => secondsLeft(readyAt(), now()),
    restart() {
      const at = Date.now();
      setNow(at);
      setReadyAt(at + RESEND_WAIT_MS);
    },
  };
}
