import { createSignal } from 'solid-js';
import { spokenDuration } from '../lib/core/text/spoken-duration';
import { logEntry } from '../metrics/metric-requests';
import { act, clearTimer } from './timer-store';
import { focusSeconds, pause, type TimerState } from './timer-state';

export type SavedNotice = { text: string; href: string };

const [savedNotice, setSavedNotice] = createSignal<SavedNotice | null>(null);
/** What the last finish saved, shown on the timer page. */
export { savedNotice, setSavedNotice };

/** Whether finishing saves: linked to a metric, with at least a second of focus. */
export function finishSaves(state: TimerState, now: number): boolean {
  return state.target?.kind === 'metric' && focusSeconds(state, now) >= 1;
}

/**
 * Pauses, then saves the focus time on the linked duration metric as
 * (seconds − offset) ÷ factor of its unit, and clears the timer. Without a
 * metric, or under a second, it only clears. A failure keeps the timer
 * (paused) and throws.
 */
export async function finishTimer(state: TimerState): Promise<void> {
  const now = Date.now();
  act((current, at) => pause(current, at));
  const seconds = focusSeconds(state, now);
  const target = state.target;
  if (target?.kind !== 'metric' || seconds < 1) return clearTimer();
  const entry = await logEntry(target.metricId, { value: (seconds - target.offset) / target.factor });
  clearTimer();
  setSavedNotice({ text: `Saved ${spokenDuration(seconds)} on ${target.metricName}.`, href: `/metrics/${target.metricId}/logs/${entry.id}/edit` });
}
