import type { AccountSettings } from '../main/session/account';
import { DEFAULT_CONFIG, type PomodoroConfig } from './timer-state';

const MAX_SECONDS = 604800;

function seconds(value: unknown, fallback: number): number {
  return typeof value === 'number' && Number.isFinite(value) && value >= 1 && value <= MAX_SECONDS ? Math.round(value) : fallback;
}

/** The quick-start lengths from the account's `timer` settings, each within bounds or its default. */
export function timerSettings(settings: AccountSettings | undefined): { pomodoro: PomodoroConfig; countdownSeconds: number } {
  const group = (settings?.timer ?? {}) as Record<string, unknown>;
  const rounds = group.pomodoroRounds;
  return {
    pomodoro: {
      focus: seconds(group.pomodoroFocusSeconds, DEFAULT_CONFIG.focus),
      short: seconds(group.pomodoroShortBreakSeconds, DEFAULT_CONFIG.short),
      long: seconds(group.pomodoroLongBreakSeconds, DEFAULT_CONFIG.long),
      rounds: typeof rounds === 'number' && Number.isInteger(rounds) && rounds >= 1 && rounds <= 100 ? rounds : DEFAULT_CONFIG.rounds,
    },
    countdownSeconds: seconds(group.countdownSeconds, 600),
  };
}
