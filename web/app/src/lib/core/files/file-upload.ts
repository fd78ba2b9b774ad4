import { api } from '../api/client';
import type { components } from '../api/generated/schema';
import { isLeaving } from '../api/page-leave';
import { uploadContentType } from './file-kind';

export type StoredFile = components['schemas']['FileListingItem'];

export class UploadError extends Error {}

export const CANCELLED = 'Cancelled';
const INTERRUPTED = 'The upload was interrupted';

export interface UploadOptions {
  folderId: string | null;
  signal: AbortSignal;
  /** Loaded ÷ total, at most every 100 ms. */
  onProgress?: (progress: number) => void;
}

/** PUT of the bytes to the slot's address with exactly its headers, reporting progress. */
function sendBytes(file: Blob, url: string, headers: { name: string; value: string }[], options: UploadOptions): Promise<void> {
  return new Promise((resolve, reject) => {
    const request = new XMLHttpRequest();
    let reported = 0;
    request.open('PUT', url);
    for (const { name, value } of headers) request.setRequestHeader(name, value);
    request.upload.onprogress = (event) => {
      const now = Date.now();
      if (!event.lengthComputable || now - reported < 100) return;
      reported = now;
      options.onProgress?.(event.loaded / event.total);
    };
    request.onload = () => {
      if (request.status >= 200 && request.status < 300) {
        options.onProgress?.(1);
        resolve();
      } else {
        reject(new UploadError(`Storage refused the upload (${request.status})`));
      }
    };
    request.onerror = () => reject(new UploadError(INTERRUPTED));
    request.onabort = () => reject(new UploadError(CANCELLED));
    if (options.signal.aborted) return reject(new UploadError(CANCELLED));
    options.signal.addEventListener('abort', () => request.abort(), { once: true });
    request.send(file);
  });
}

/**
 * Uploads one file: a slot from the API, the bytes straight to storage, then
 * completion. When anything fails after the slot exists, the unfinished
 * record is dropped quietly (not while the page is being left) and the
 * first error is thrown; a cancel throws `UploadError("Cancelled")`.
 */
export async function uploadFile(file: File, options: UploadOptions): Promise<StoredFile> {
  const slot = await api.createUpload({
    body: { name: file.name, size: file.size, contentType: uploadContentType(file), folderId: options.folderId },
    signal: options.signal,
  });
  try {
    if (options.signal.aborted) throw new UploadError(CANCELLED);
    await sendBytes(file, slot.upload.url, slot.upload.headers, options);
    if (options.signal.aborted) throw new UploadError(CANCELLED);
    return await api.completeUpload({ path: { fileId: slot.file.id } });
  } catch (error) {
    if (!isLeaving()) void api.dropUpload({ path: { fileId: slot.file.id } }).catch(() => undefined);
    throw error;
  }
}
