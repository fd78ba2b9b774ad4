import { describe, expect, it } from 'vitest';
import { presetSummary, timerHeading, typedSeconds } from './timer-texts';
import { DEFAULT_CONFIG, pause, skip, start } from './timer-state';

describe('timer texts', () => {
  const T0 = 1_000_000;
  it.each([
    ['stopwatch', start({ kind: 'stopwatch' }, T0), 'Stopwatch'],
    ['paused countdown', pause(start({ kind: 'countdown', seconds: 60 }, T0), T0 + 1000), 'Countdown · Paused'],
    ['first focus', start({ kind: 'pomodoro', config: DEFAULT_CONFIG }, T0), 'Focus · 1 of 4'],
    ['short break', skip(start({ kind: 'pomodoro', config: DEFAULT_CONFIG }, T0), T0 + 1000), 'Short break'],
  ])('heading of a %s', (_name, state, heading) => {
    expect(timerHeading(state)).toBe(heading);
  });

  it.each([
    ['5', 5], ['130', 90], ['10000', 3600], ['999999', 99 * 3600 + 99 * 60 + 99],
  ])('typed %s is %i seconds', (digits, seconds) => {
    expect(typedSeconds(digits)).toBe(seconds);
  });

  it('summarises a linked Pomodoro preset', () => {
    expect(presetSummary({
      id: 'p', name: 'Deep', kind: 'pomodoro', countdownSeconds: null, focusSeconds: 1500, shortBreakSeconds: 300,
      longBreakSeconds: 900, rounds: 4, projectId: 'x', projectName: 'Launch', projectItemId: null, projectItemTitle: null,
    })).toBe('Pomodoro: 25 min focus, 5 min break, tracks Launch');
  });
});
