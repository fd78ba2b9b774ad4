import type { Motion } from './chart-types';

/** How long the first drawing animates, in milliseconds (0: drawn at once). */
export function entranceDuration(motion: Motion, reducedMotion: boolean): number {
  if (reducedMotion || motion === 'none') return 0;
  return motion === 'subtle' ? 300 : 900;
}

const clamp01 = (value: number) => Math.min(1, Math.max(0, value));
const easeOutCubic = (p: number) => 1 - (1 - p) ** 3;

/** Grid lines extend over the first 28% of the animation. */
export function gridProgress(t: number): number {
  return Math.sin((Math.min(1, t / 0.28) * Math.PI) / 2);
}

/** Tick label `i` of `n` fades in over 0.08, from 0.22 to 0.37 in turn. */
export function tickOpacity(i: number, n: number, t: number): number {
  const start = 0.22 + (0.15 * i) / Math.max(1, n - 1);
  return clamp01((t - start) / 0.08);
}

/** Column `i` of `n` grows over 0.3 from its start, with a slight overshoot. */
export function columnGrowth(i: number, n: number, t: number): number {
  const start = 0.3 + (0.4 * (1 - Math.cos((Math.PI * i) / Math.max(1, n - 1)))) / 2;
  const progress = clamp01((t - start) / 0.3);
  if (progress >= 1) return 1;
  return easeOutCubic(progress) + 0.06 * Math.sin(2 * Math.PI * progress) * (1 - progress);
}

/** Reference lines fade in over the last 30%. */
export function referenceOpacity(t: number): number {
  return clamp01((t - 0.7) / 0.3);
}

/** Whether the user asked the system for less motion. */
export function prefersReducedMotion(): boolean {
  return typeof matchMedia === 'function' && matchMedia('(prefers-reduced-motion: reduce)').matches;
}
