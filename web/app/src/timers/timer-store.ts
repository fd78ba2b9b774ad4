import { createSignal } from 'solid-js';
import { readStored, removeStored, writeStored } from '../lib/core/storage/local-storage';
import { unlockAudio } from './alarm-sound';
import { advance, alarmBetween, restore, start, type Alarm, type StartSpec, type TimerState } from './timer-state';

export const TIMER_KEY = 'morvantile:timer';
export const ALARM_KEY = 'morvantile:timer-alarm';
const ALARMS: readonly string[] = ['done', 'focus', 'short', 'long'];

const readTimer = () => restore(readStored(TIMER_KEY));
const readAlarm = (): Alarm | null => {
  const value = readStored(ALARM_KEY);
  return value !== null && ALARMS.includes(value) ? (value as Alarm) : null;
};

const [timer, setTimer] = createSignal<TimerState | null>(readTimer());
const [alarm, setAlarm] = createSignal<Alarm | null>(readAlarm());

/** The running timer and its alarm as this tab last read them from storage. */
export { alarm, timer };

function store(state: TimerState | null, nextAlarm: Alarm | null): void {
  if (state) writeStored(TIMER_KEY, JSON.stringify(state));
  else removeStored(TIMER_KEY);
  if (nextAlarm) writeStored(ALARM_KEY, nextAlarm);
  else removeStored(ALARM_KEY);
  setTimer(state);
  setAlarm(nextAlarm);
}

/** Reads storage again, e.g. when another tab changed it. */
export function reloadTimer(): void {
  setTimer(readTimer());
  setAlarm(readAlarm());
}

/**
 * Runs one timer action: reads storage first (another tab may have acted),
 * clears the alarm, works on now and writes the whole state back, so the
 * last action of any tab wins.
 */
export function act(change: (state: TimerState, now: number) => TimerState | null): void {
  const current = readTimer();
  if (!current) return reloadTimer();
  store(change(current, Date.now()), null);
}

/** Starts a timer when none exists; answers whether it did. Called from a press, it also lets the alarm sound. */
export function startTimer(spec: StartSpec): boolean {
  if (readTimer()) {
    reloadTimer();
    return false;
  }
  unlockAudio();
  store(start(spec, Date.now()), null);
  return true;
}

export function clearTimer(): void {
  store(null, null);
}

/** Brings the stored timer up to now; a finished countdown or a new Pomodoro phase sets the alarm. */
export function tick(): void {
  const current = readTimer();
  if (!current || current.watch.startedAt === null) {
    setTimer(current);
    setAlarm(readAlarm());
    return;
  }
  const advanced = advance(current, Date.now());
  if (advanced === current) {
    setTimer(current);
    setAlarm(readAlarm());
    return;
  }
  store(advanced, alarmBetween(current, advanced) ?? readAlarm());
}
