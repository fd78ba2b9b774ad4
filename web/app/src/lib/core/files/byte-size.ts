const UNITS = ['KB', 'MB', 'GB', 'TB'];

/** "512 B" under 1024, else KB to TB in powers of 1024, one decimal below 10 and none from 10 up. */
export function formatBytes(bytes: number): string {
  if (bytes < 1024) return `${bytes} B`;
  let value = bytes;
  let unit = -1;
  while (value >= 1024 && unit < UNITS.length - 1) {
    value /= 1024;
    unit += 1;
  }
  return `${value < 10 ? value.toFixed(1) : Math.round(value).toString()} ${UNITS[unit]}`;
}
