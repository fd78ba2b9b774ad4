import { beforeEach, describe, expect, it, vi } from 'vitest';

const pending: { name: string; resolve: () => void; reject: (error: Error) => void; signal: AbortSignal }[] = [];
vi.mock('./file-upload', () => ({
  CANCELLED: 'Cancelled',
  uploadFile: (file: File, options: { signal: AbortSignal }) =>
    new Promise((resolve, reject) => {
      const entry = { name: file.name, resolve: () => resolve({ id: file.name }), reject, signal: options.signal };
      options.signal.addEventListener('abort', () => reject(new Error('Cancelled')));
      pending.push(entry);
    }),
}));
vi.mock('../data/refresh', () => ({ refresh: vi.fn(async () => undefined) }));

const { uploadQueue, MAX_RUNNING_UPLOADS } = await import('./upload-queue');
const { uploadsInProgress } = await import('../../../main/updates/pending-work');

const files = (n: number, size = 10) => Array.from({ length: n }, (_, i) => new File(['x'.repeat(size)], `f${i}.txt`));
const statuses = () => uploadQueue.entries().map((entry) => entry.status);
const settle = () => new Promise((done) => setTimeout(done, 0));

describe('the upload queue', () => {
  beforeEach(() => {
    uploadQueue.reset();
    pending.length = 0;
  });

  it('runs three at a time and starts the next as one ends', async () => {
    uploadQueue.add(files(10), null);
    expect(pending).toHaveLength(MAX_RUNNING_UPLOADS);
    expect(statuses().filter((status) => status === 'uploading')).toHaveLength(3);
    expect(uploadsInProgress()).toBe(true);
    pending[0]!.resolve();
    await settle();
    expect(pending).toHaveLength(4);
    expect(statuses()[0]).toBe('done');
  });

  it('cancels queued and running entries without an error, retries and clears', async () => {
    const ids = uploadQueue.add(files(4), 'folder');
    uploadQueue.cancel(ids[3]!);
    uploadQueue.cancel(ids[0]!);
    await settle();
    expect(statuses()).toEqual(['cancelled', 'uploading', 'uploading', 'cancelled']);
    expect(uploadQueue.entries()[0]!.error).toBeUndefined();
    pending[1]!.reject(new Error('The upload was interrupted'));
    await settle();
    expect(uploadQueue.entries()[1]).toMatchObject({ status: 'failed', error: 'The upload was interrupted' });
    uploadQueue.retry(ids[1]!);
    expect(uploadQueue.entries()[1]).toMatchObject({ status: 'uploading', progress: 0, error: undefined });
    uploadQueue.clear();
    expect(statuses()).toEqual(['uploading', 'uploading']);
  });

  it('counts overall progress over the entries that are not cancelled', async () => {
    const ids = uploadQueue.add([...files(1, 100), ...files(1, 300), ...files(1, 600)], null);
    uploadQueue.cancel(ids[2]!);
    pending[0]!.resolve();
    await settle();
    expect(uploadQueue.progress()).toBeCloseTo(100 / 400);
  });
});
