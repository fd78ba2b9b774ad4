/** The value of a progress bar clamped to 0..maximum; a maximum of 0 or less counts as 1. */
export function progressValue(value: number, maximum: number): { value: number; maximum: number; percent: number } {
  const max = maximum > 0 ? maximum : 1;
  const clamped = Math.min(max, Math.max(0, Number.isFinite(value) ? value : 0));
  return { value: clamped, maximum: max, percent: Math.min(100, Math.max(0, (clamped * 100) / max)) };
}
