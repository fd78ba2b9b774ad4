import type { Alarm } from './timer-state';

/** How each alarm sounds: beeps of one pitch. */
export const ALARM_BEEPS: Record<Alarm, { count: number; frequency: number }> = {
  done: { count: 3, frequency: 880 },
  focus: { count: 2, frequency: 988 },
  short: { count: 1, frequency: 660 },
  long: { count: 1, frequency: 660 },
};

const BEEP_SECONDS = 0.2;
const BEEP_GAP_SECONDS = 0.25;

let context: AudioContext | null = null;

function audio(): AudioContext | null {
  if (context) return context;
  const Context = globalThis.AudioContext ?? (globalThis as { webkitAudioContext?: typeof AudioContext }).webkitAudioContext;
  if (!Context) return null;
  context = new Context();
  return context;
}

/** Lets the page make sound; browsers allow it after the person pressed a key or the pointer. */
export function unlockAudio(): void {
  void audio()?.resume().catch(() => undefined);
}

/** Plays one alarm: 0.2-second tones 0.25 seconds apart, rising to 0.2 in 20 ms and back by 180 ms. */
export function playAlarm(alarm: Alarm): void {
  const ctx = audio();
  if (!ctx) return;
  const { count, frequency } = ALARM_BEEPS[alarm];
  const begin = ctx.currentTime + 0.01;
  for (let i = 0; i < count; i += 1) {
    const at = begin + i * BEEP_GAP_SECONDS;
    const oscillator = ctx.createOscillator();
    const gain = ctx.createGain();
    oscillator.frequency.value = frequency;
    gain.gain.setValueAtTime(0.0001, at);
    gain.gain.exponentialRampToValueAtTime(0.2, at + 0.02);
    gain.gain.exponentialRampToValueAtTime(0.0001, at + 0.18);
    oscillator.connect(gain).connect(ctx.destination);
    oscillator.start(at);
    oscillator.stop(at + BEEP_SECONDS);
  }
}
