/**
 * The running timer as it is kept in local storage, and everything done to
 * it. Every operation is a pure function of a state and an instant (epoch
 * milliseconds), so several tabs can each work it out from storage.
 */

export type TimerKind = 'stopwatch' | 'countdown' | 'pomodoro';
export type Phase = 'focus' | 'short' | 'long';
export type Alarm = 'done' | Phase;

export type ProjectLink = { kind: 'project'; projectId: string; projectName: string; itemId: string | null; itemTitle: string | null };
/** Linking to a duration metric waits for the metrics area; a stored one is kept as it is. */
export type MetricLink = { kind: 'metric'; metricId: string; metricName: string; factor: number; offset: number };
export type TimerTarget = ProjectLink | MetricLink;

export type PomodoroConfig = { focus: number; short: number; long: number; rounds: number };

export type TimerState = {
  kind: TimerKind;
  target: TimerTarget | null;
  config: PomodoroConfig;
  phase: Phase;
  round: number;
  length: number | null;
  watch: { accumulatedMs: number; startedAt: number | null };
  banked: number;
  done: boolean;
};

export const DEFAULT_CONFIG: PomodoroConfig = { focus: 1500, short: 300, long: 900, rounds: 4 };
export const MAX_FOCUS_SECONDS = 604800;
const MAX_PHASE_CHANGES = 1000;

export type StartSpec =
  | { kind: 'stopwatch'; target?: TimerTarget | null }
  | { kind: 'countdown'; seconds: number; target?: TimerTarget | null }
  | { kind: 'pomodoro'; config: PomodoroConfig; target?: TimerTarget | null };

const atLeastOne = (seconds: number) => Math.max(1, Math.round(seconds));

export function elapsedMs(state: TimerState, now: number): number {
  const running = state.watch.startedAt === null ? 0 : Math.max(0, now - state.watch.startedAt);
  return state.watch.accumulatedMs + running;
}

export const isRunning = (state: TimerState) => state.watch.startedAt !== null;

export function start(spec: StartSpec, now: number): TimerState {
  const config = spec.kind === 'pomodoro' ? { ...spec.config, rounds: Math.max(1, Math.round(spec.config.rounds)) } : DEFAULT_CONFIG;
  return {
    kind: spec.kind,
    target: spec.target ?? null,
    config,
    phase: 'focus',
    round: 1,
    length: spec.kind === 'stopwatch' ? null : atLeastOne(spec.kind === 'countdown' ? spec.seconds : spec.config.focus),
    watch: { accumulatedMs: 0, startedAt: now },
    banked: 0,
    done: false,
  };
}

function nextPhase(state: TimerState): { phase: Phase; round: number } {
  if (state.phase === 'focus') return { phase: state.round >= state.config.rounds ? 'long' : 'short', round: state.round };
  if (state.phase === 'short') return { phase: 'focus', round: state.round + 1 };
  return { phase: 'focus', round: 1 };
}

/** Leaves the current Pomodoro phase at `endedAt`, banking a finished focus phase's whole `length`. */
function enterNextPhase(state: TimerState, endedAt: number, banked: number): TimerState {
  const { phase, round } = nextPhase(state);
  return {
    ...state,
    phase,
    round,
    length: atLeastOne(state.config[phase]),
    watch: { accumulatedMs: 0, startedAt: endedAt },
    banked: state.banked + banked,
  };
}

/** Brings the state up to `now`: a countdown finishes, a Pomodoro goes through every phase that ended. */
export function advance(state: TimerState, now: number): TimerState {
  let current = state;
  for (let changes = 0; changes < MAX_PHASE_CHANGES; changes += 1) {
    const { length, watch } = current;
    if (length === null || current.done || watch.startedAt === null) return current;
    if (elapsedMs(current, now) < length * 1000) return current;
    if (current.kind === 'countdown') return { ...current, done: true, watch: { accumulatedMs: length * 1000, startedAt: null } };
    const endedAt = watch.startedAt + (length * 1000 - watch.accumulatedMs);
    current = enterNextPhase(current, endedAt, current.phase === 'focus' ? length : 0);
  }
  return current;
}

export function pause(state: TimerState, now: number): TimerState {
  const advanced = advance(state, now);
  if (advanced.watch.startedAt === null) return advanced;
  return { ...advanced, watch: { accumulatedMs: elapsedMs(advanced, now), startedAt: null } };
}

export function resume(state: TimerState, now: number): TimerState {
  if (state.kind === 'countdown' && state.done) return state;
  const advanced = advance(state, now);
  if (advanced.watch.startedAt !== null || advanced.done) return advanced;
  return { ...advanced, watch: { ...advanced.watch, startedAt: now } };
}

/** Pomodoro only: to the next phase at once, banking the whole elapsed seconds of a focus phase. */
export function skip(state: TimerState, now: number): TimerState {
  if (state.kind !== 'pomodoro') return state;
  const advanced = advance(state, now);
  const elapsed = Math.floor(elapsedMs(advanced, now) / 1000);
  const next = enterNextPhase(advanced, now, advanced.phase === 'focus' ? Math.min(elapsed, advanced.length ?? elapsed) : 0);
  return advanced.watch.startedAt === null ? { ...next, watch: { accumulatedMs: 0, startedAt: null } } : next;
}

/** Countdown only: a finished countdown runs on from its old length. */
export function addTime(state: TimerState, deltaSeconds: number, now: number): TimerState {
  if (state.kind !== 'countdown' || state.length === null) return state;
  const length = Math.max(1, state.length + deltaSeconds);
  if (state.done) return { ...state, length, done: false, watch: { accumulatedMs: state.length * 1000, startedAt: now } };
  return { ...state, length };
}

export const setTarget = (state: TimerState, target: TimerTarget | null): TimerState => ({ ...state, target });

/** The alarm a change from `before` to `after` sets: a countdown that finished, or the Pomodoro phase that began. */
export function alarmBetween(before: TimerState, after: TimerState): Alarm | null {
  if (after.kind === 'countdown' && after.done && !before.done) return 'done';
  if (after.kind === 'pomodoro' && (after.phase !== before.phase || after.round !== before.round)) return after.phase;
  return null;
}

/** Seconds shown on the clock: elapsed for a stopwatch, else what is left. */
export function shownSeconds(state: TimerState, now: number): number {
  const elapsed = elapsedMs(state, now);
  if (state.length === null) return Math.floor(elapsed / 1000);
  return Math.max(0, Math.ceil((state.length * 1000 - elapsed) / 1000));
}

/** How far the phase is, 0 to 1; none for a stopwatch. */
export function progress(state: TimerState, now: number): number | null {
  if (state.length === null) return null;
  return Math.min(1, Math.max(0, elapsedMs(state, now) / (state.length * 1000)));
}

/** Focus seconds so far: banked ones and the current focus phase's, at most a week. */
export function focusSeconds(state: TimerState, now: number): number {
  const advanced = advance(state, now);
  const current = advanced.phase === 'focus'
    ? Math.min(Math.floor(elapsedMs(advanced, now) / 1000), advanced.length ?? Number.MAX_SAFE_INTEGER)
    : 0;
  return Math.min(MAX_FOCUS_SECONDS, advanced.banked + current);
}

const finite = (value: unknown): value is number => typeof value === 'number' && Number.isFinite(value);
const text = (value: unknown): value is string => typeof value === 'string';

function validTarget(value: unknown): value is TimerTarget | null {
  if (value === null) return true;
  if (!value || typeof value !== 'object') return false;
  const link = value as Record<string, unknown>;
  if (link.kind === 'project')
    return text(link.projectId) && text(link.projectName) && (link.itemId === null || text(link.itemId)) && (link.itemTitle === null || text(link.itemTitle));
  if (link.kind === 'metric')
    return text(link.metricId) && text(link.metricName) && finite(link.factor) && link.factor > 0 && finite(link.offset);
  return false;
}

/** A state read back from storage, or null when it is not one. */
export function restore(json: string | null): TimerState | null {
  if (json === null) return null;
  let value: unknown;
  try {
    value = JSON.parse(json);
  } catch {
    return null;
  }
  if (!value || typeof value !== 'object') return null;
  const s = value as Record<string, unknown>;
  const config = s.config as Record<string, unknown> | undefined;
  const watch = s.watch as Record<string, unknown> | undefined;
  if (!validTarget(s.target ?? null)) return null;
  if (!['stopwatch', 'countdown', 'pomodoro'].includes(s.kind as string) || !['focus', 'short', 'long'].includes(s.phase as string)) return null;
  if (!config || !finite(config.focus) || !finite(config.short) || !finite(config.long) || !finite(config.rounds)) return null;
  if (!finite(s.round) || !finite(s.banked) || !watch || !finite(watch.accumulatedMs)) return null;
  if (s.kind === 'stopwatch' ? s.length !== null : !finite(s.length) || s.length < 1) return null;
  if (!(watch.startedAt === null || finite(watch.startedAt))) return null;
  return {
    kind: s.kind as TimerKind,
    target: (s.target ?? null) as TimerTarget | null,
    config: { focus: config.focus, short: config.short, long: config.long, rounds: Math.max(1, config.rounds) },
    phase: s.phase as Phase,
    round: Math.max(1, s.round),
    length: s.length as number | null,
    watch: { accumulatedMs: Math.max(0, watch.accumulatedMs), startedAt: watch.startedAt as number | null },
    banked: Math.max(0, s.banked),
    done: s.done === true,
  };
}
