import { spokenDuration } from '../lib/core/text/spoken-duration';
import type { TimerPreset } from './timer-requests';
import type { TimerState, TimerTarget } from './timer-state';

const KIND_NAMES = { pomodoro: 'Pomodoro', countdown: 'Countdown', stopwatch: 'Stopwatch' } as const;

/** "Stopwatch"; "Countdown" or "Time's up"; "Focus · 2 of 4", "Short break", "Long break"; with " · Paused". */
export function timerHeading(state: TimerState): string {
  let heading: string;
  if (state.kind === 'stopwatch') heading = 'Stopwatch';
  else if (state.kind === 'countdown') heading = state.done ? "Time's up" : 'Countdown';
  else heading = state.phase === 'focus' ? `Focus · ${state.round} of ${state.config.rounds}` : state.phase === 'short' ? 'Short break' : 'Long break';
  return state.watch.startedAt === null && !state.done ? `${heading} · Paused` : heading;
}

/** The linked name: project and card joined by " · ", the project, or the metric. */
export function targetName(target: TimerTarget): string {
  if (target.kind === 'metric') return target.metricName;
  return target.itemTitle ? `${target.projectName} · ${target.itemTitle}` : target.projectName;
}

/** "Pomodoro: 25 min focus, 5 min break, tracks Launch", "Countdown: 10 min", "Stopwatch: Counts up". */
export function presetSummary(preset: TimerPreset): string {
  const detail = preset.kind === 'pomodoro'
    ? `${spokenDuration(preset.focusSeconds ?? 0)} focus, ${spokenDuration(preset.shortBreakSeconds ?? 0)} break`
    : preset.kind === 'countdown' ? spokenDuration(preset.countdownSeconds ?? 0) : 'Counts up';
  const tracked = preset.projectItemTitle ?? preset.projectName;
  return `${KIND_NAMES[preset.kind]}: ${detail}${tracked ? `, tracks ${tracked}` : ''}`;
}

export const kindName = (kind: keyof typeof KIND_NAMES) => KIND_NAMES[kind];

/** Up to six digits read as HHMMSS from the right, as seconds. */
export function typedSeconds(digits: string): number {
  const padded = digits.padStart(6, '0');
  return Number(padded.slice(0, 2)) * 3600 + Number(padded.slice(2, 4)) * 60 + Number(padded.slice(4, 6));
}
