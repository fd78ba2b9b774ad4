import { describe, expect, it } from 'vitest';
import { exportSizeText, exportStatusText } from './export-status';

describe('export size text', () => {
  it.each([
    [0, '0 B'],
    [1023, '1023 B'],
    [1024, '1.0 KB'],
    [1536, '1.5 KB'],
    [10 * 1024 - 1, '10 KB'],
    [10 * 1024, '10 KB'],
    [1023 * 1024, '1023 KB'],
    [1024 ** 2, '1.0 MB'],
    [5.25 * 1024 ** 2, '5.3 MB'],
    [123.4 * 1024 ** 3, '123 GB'],
    [2 * 1024 ** 4, '2.0 TB'],
    [2048 * 1024 ** 4, '2048 TB'],
  ])('%d bytes read %j', (bytes, text) => {
    expect(exportSizeText(bytes)).toBe(text);
  });
});

describe('export status line', () => {
  const record = { id: 'e1', createdAt: '2026-12-18T12:00:00.000Z', expiresAt: '2026-12-25T12:00:00.000Z', size: 0, fileCount: 0 };
  const ready = { ...record, status: 'ready' as const, size: 2_621_440 };

  it.each([
    [undefined, 'No export yet.'],
    [{ ...record, status: 'pending' as const },
      'Preparing your export. A large account can take several minutes; you can leave this page and come back.'],
    [{ ...ready, fileCount: 0 }, 'Your export is ready: 2.5 MB, no files included. Available until December 25, 2026.'],
    [{ ...ready, fileCount: 1 }, 'Your export is ready: 2.5 MB, 1 file included. Available until December 25, 2026.'],
    [{ ...ready, fileCount: 12 }, 'Your export is ready: 2.5 MB, 12 files included. Available until December 25, 2026.'],
    [{ ...record, status: 'failed' as const, error: 'The drive could not be read.' }, 'The drive could not be read.'],
    [{ ...record, status: 'failed' as const }, 'Your export could not be prepared. Please request a new one.'],
  ])('%j', (newest, text) => {
    expect(exportStatusText(newest)).toBe(text);
  });
});
