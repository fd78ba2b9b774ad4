import { createEffect, onCleanup } from 'solid-js';
import { createAlarmOwner } from './alarm-owner';
import { playAlarm, unlockAudio } from './alarm-sound';
import { ALARM_KEY, alarm, reloadTimer, tick, timer, TIMER_KEY } from './timer-store';
import { isRunning } from './timer-state';

const TICK_MS = 250;
const REPEAT_MS = 2500;

/**
 * Runs on every page of the app: ticks the shared timer, follows other tabs'
 * changes, plays the alarm in the one elected tab until a timer action
 * clears it, and keeps the screen awake while a timer runs and the page shows.
 */
export function TimerAlarm() {
  const owner = createAlarmOwner();
  onCleanup(owner.stop);

  const ticker = setInterval(tick, TICK_MS);
  onCleanup(() => clearInterval(ticker));
  const onStorage = (event: StorageEvent) => {
    if (event.key === null || event.key === TIMER_KEY || event.key === ALARM_KEY) reloadTimer();
  };
  const onVisible = () => {
    tick();
    if (document.visibilityState === 'visible') void holdWakeLock();
  };
  const onFocus = () => {
    tick();
    owner.takeOver();
  };
  // Making the audio context is slow, so a press only unlocks sound while a timer exists.
  const onPress = () => {
    if (timer()) unlockAudio();
    owner.takeOver();
  };
  window.addEventListener('storage', onStorage);
  document.addEventListener('visibilitychange', onVisible);
  window.addEventListener('focus', onFocus);
  window.addEventListener('keydown', onPress, { capture: true });
  window.addEventListener('pointerdown', onPress, { capture: true });
  onCleanup(() => {
    window.removeEventListener('storage', onStorage);
    document.removeEventListener('visibilitychange', onVisible);
    window.removeEventListener('focus', onFocus);
    window.removeEventListener('keydown', onPress, { capture: true });
    window.removeEventListener('pointerdown', onPress, { capture: true });
  });

  // The owner plays the alarm at once and again every 2.5 s while it stands.
  createEffect(() => {
    const current = alarm();
    if (!current || !owner.plays()) return;
    playAlarm(current);
    const repeat = setInterval(() => playAlarm(current), REPEAT_MS);
    onCleanup(() => clearInterval(repeat));
  });

  let wakeLock: WakeLockSentinel | null = null;
  const running = () => {
    const state = timer();
    return state !== null && isRunning(state);
  };
  const holdWakeLock = async () => {
    if (wakeLock || !running() || document.visibilityState !== 'visible' || !('wakeLock' in navigator)) return;
    try {
      wakeLock = await navigator.wakeLock.request('screen');
      wakeLock.addEventListener('release', () => (wakeLock = null));
    } catch {
      // Refused (battery saver, no permission): the timer runs on regardless.
    }
  };
  createEffect(() => {
    if (running()) void holdWakeLock();
    else void wakeLock?.release().catch(() => undefined);
  });
  onCleanup(() => void wakeLock?.release().catch(() => undefined));
  return null;
}
