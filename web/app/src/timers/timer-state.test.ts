import { describe, expect, it } from 'vitest';
import { clockText } from './duration-text';
import {
  addTime, advance, alarmBetween, DEFAULT_CONFIG, focusSeconds, pause, progress, restore, resume, shownSeconds, skip, start,
} from './timer-state';

const T0 = 1_700_000_000_000;
const MIN = 60_000;
const pomodoro = () => start({ kind: 'pomodoro', config: DEFAULT_CONFIG }, T0);

describe('a Pomodoro left alone', () => {
  it.each([
    ['within the first focus', 10 * MIN, 'focus', 1, 0, 15 * 60],
    ['in the first short break', 26 * MIN, 'short', 1, 1500, 4 * 60],
    ['in the second focus', 31 * MIN, 'focus', 2, 1500, 24 * 60],
    ['in the long break after four sessions', (4 * 25 + 3 * 5 + 1) * MIN, 'long', 4, 4 * 1500, 14 * 60],
    ['back to the first focus after the long break', (4 * 25 + 3 * 5 + 15 + 1) * MIN, 'focus', 1, 4 * 1500, 24 * 60],
  ])('%s', (_name, after, phase, round, banked, shown) => {
    const state = advance(pomodoro(), T0 + after);
    expect([state.phase, state.round, state.banked]).toEqual([phase, round, banked]);
    expect(shownSeconds(state, T0 + after)).toBe(shown);
  });

  it('catches up overnight through every phase and keeps each finished session', () => {
    const night = 10 * 60 * MIN;
    const state = advance(pomodoro(), T0 + night);
    // A cycle is 4 × 25 + 3 × 5 + 15 = 130 minutes; 600 minutes is 4 cycles and 80 minutes.
    expect([state.phase, state.round]).toEqual(['focus', 3]);
    expect(state.banked).toBe((4 * 4 + 2) * 1500);
    expect(focusSeconds(state, T0 + night)).toBe((4 * 4 + 2) * 1500 + 20 * 60);
  });
});

describe('operations', () => {
  it('skipping a focus phase after 10 minutes banks 600 seconds; skipping a break banks nothing', () => {
    const skipped = skip(pomodoro(), T0 + 10 * MIN);
    expect([skipped.phase, skipped.banked]).toEqual(['short', 600]);
    expect(skip(skipped, T0 + 11 * MIN)).toMatchObject({ phase: 'focus', round: 2, banked: 600 });
  });

  it('pausing stops the clock and resuming runs it on', () => {
    const paused = pause(start({ kind: 'stopwatch' }, T0), T0 + 5000);
    expect(shownSeconds(paused, T0 + 60_000)).toBe(5);
    expect(shownSeconds(resume(paused, T0 + 60_000), T0 + 62_000)).toBe(7);
  });

  it('a countdown finishes once, sets the alarm, and a minute more runs it on with one minute left', () => {
    const running = start({ kind: 'countdown', seconds: 90 }, T0);
    const finished = advance(running, T0 + 95_000);
    expect(finished.done).toBe(true);
    expect(shownSeconds(finished, T0 + 95_000)).toBe(0);
    expect(alarmBetween(running, finished)).toBe('done');
    expect(resume(finished, T0 + 96_000)).toBe(finished);
    const more = addTime(finished, 60, T0 + 100_000);
    expect(more.done).toBe(false);
    expect(shownSeconds(more, T0 + 100_000)).toBe(60);
    expect(progress(more, T0 + 100_000)).toBeCloseTo(90 / 150);
  });

  it('a Pomodoro sets the alarm to the phase that began', () => {
    const before = pomodoro();
    expect(alarmBetween(before, advance(before, T0 + 25 * MIN))).toBe('short');
    expect(alarmBetween(before, advance(before, T0 + MIN))).toBeNull();
  });

  it.each([
    ['a countdown of 0.4 seconds runs a second', { kind: 'countdown', seconds: 0.4 } as const, 1],
    ['a countdown of 90.6 seconds', { kind: 'countdown', seconds: 90.6 } as const, 91],
    ['a stopwatch has no length', { kind: 'stopwatch' } as const, null],
  ])('start: %s', (_name, spec, length) => {
    expect(start(spec, T0).length).toBe(length);
  });

  it('focus seconds never pass a week', () => {
    expect(focusSeconds(start({ kind: 'stopwatch' }, T0), T0 + 8 * 24 * 60 * MIN)).toBe(604800);
  });
});

describe('restore', () => {
  const good = JSON.stringify(pomodoro());
  const changed = (change: Record<string, unknown>) => JSON.stringify({ ...pomodoro(), ...change });
  it.each([
    ['not JSON', '{', false],
    ['an unknown kind', changed({ kind: 'egg' }), false],
    ['a countdown without a length', changed({ kind: 'countdown', length: null }), false],
    ['a stopwatch with a length', changed({ kind: 'stopwatch', length: 5 }), false],
    ['a link without a name', changed({ target: { kind: 'project', projectId: 'p' } }), false],
    ['a metric factor of 0', changed({ target: { kind: 'metric', metricId: 'm', metricName: 'M', factor: 0, offset: 0 } }), false],
    ['a valid state', good, true],
  ])('%s', (_name, json, valid) => {
    expect(restore(json) !== null).toBe(valid);
  });

  it('raises rounds and round to 1 and time to 0', () => {
    const state = restore(changed({ round: -2, banked: -5, config: { ...DEFAULT_CONFIG, rounds: 0 }, watch: { accumulatedMs: -9, startedAt: null } }))!;
    expect([state.round, state.config.rounds, state.banked, state.watch.accumulatedMs]).toEqual([1, 1, 0, 0]);
  });
});

describe('clock text', () => {
  it.each([
    [3909, '1:05:09'],
    [7200, '2:00:00'],
    [200, '03:20'],
    [45, '00:45'],
  ])('%i seconds', (seconds, clock) => {
    expect(clockText(seconds)).toBe(clock);
  });
});
