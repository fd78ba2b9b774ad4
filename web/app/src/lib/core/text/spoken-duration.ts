/**
 * A duration as people say it, rounded to whole seconds: "1 h 30 min",
 * "2 h", "4 min 5 s", "4 min" or "45 s".
 */
export function spokenDuration(totalSeconds: number): string {
  const seconds = Math.round(Math.abs(totalSeconds));
  const sign = totalSeconds < 0 && seconds > 0 ? '−' : '';
  const h = Math.floor(seconds / 3600);
  const m = Math.floor((seconds % 3600) / 60);
  const s = seconds % 60;
  if (h > 0) return sign + (m > 0 ? `${h} h ${m} min` : `${h} h`);
  if (m > 0) return sign + (s > 0 ? `${m} min ${s} s` : `${m} min`);
  return `${sign}${s} s`;
}
