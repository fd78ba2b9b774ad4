/** The texts of the export page, decided by the newest export. */
import type { components } from '../lib/core/api/generated/schema';

export type ExportRecord = components['schemas']['Export'];

const UNITS = ['KB', 'MB', 'GB', 'TB'] as const;

/** Bytes in powers of 1024: "512 B", "1.5 KB", "12 MB"; one decimal below 10, whole numbers from 10 up. */
export function exportSizeText(bytes: number): string {
  if (bytes < 1024) return `${bytes} B`;
  let value = bytes / 1024;
  let unit = 0;
  while (value >= 1024 && unit < UNITS.length - 1) {
    value /= 1024;
    unit++;
  }
  const oneDecimal = Math.round(value * 10) / 10;
  return `${oneDecimal < 10 ? oneDecimal.toFixed(1) : Math.round(value)} ${UNITS[unit]}`;
}

export function fileCountText(count: number): string {
  return count === 0 ? 'no files' : count === 1 ? '1 file' : `${count} files`;
}

function longDate(instant: string): string {
  return new Date(instant).toLocaleDateString('en-US', { month: 'long', day: 'numeric', year: 'numeric' });
}

export function exportStatusText(newest: ExportRecord | undefined): string {
  if (!newest) return 'No export yet.';
  switch (newest.status) {
    case 'pending':
      return 'Preparing your export. A large account can take several minutes; you can leave this page and come back.';
    case 'ready':
      return `Your export is ready: ${exportSizeText(newest.size)}, ${fileCountText(newest.fileCount)} included. Available until ${longDate(newest.expiresAt)}.`;
    default:
      return newest.error || 'Your export could not be prepared. Please request a new one.';
  }
}
