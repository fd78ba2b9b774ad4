import { createSignal } from 'solid-js';
import { onSessionEnded } from '../api/session-ended';
import { errorText } from '../api/error-text';
import { refresh } from '../data/refresh';
import { registerUploadsCheck } from '../../../main/updates/pending-work';
import { CANCELLED, type StoredFile, uploadFile } from './file-upload';

export type UploadStatus = 'queued' | 'uploading' | 'done' | 'failed' | 'cancelled';

export interface UploadEntry {
  id: string;
  name: string;
  size: number;
  folderId: string | null;
  status: UploadStatus;
  progress: number;
  file: File;
  error?: string;
  /** The stored file once done. */
  stored?: StoredFile;
}

export const MAX_RUNNING_UPLOADS = 3;
/** Keys that show the files; refreshed 500 ms after the last upload ends. */
export const UPLOAD_REFRESH_KEYS = ['files:list', 'files:storage'];

type Listener = (entry: UploadEntry) => void;

/**
 * The one upload queue of the page: at most three uploads at once, in the
 * order added. Notes, recipes and chats add their files here too and follow
 * their entries with `onUploadEnded`.
 */
function createUploadQueue() {
  const [entries, setEntries] = createSignal<UploadEntry[]>([]);
  const running = new Map<string, AbortController>();
  const listeners = new Set<Listener>();
  let refreshTimer: ReturnType<typeof setTimeout> | undefined;

  const update = (id: string, change: Partial<UploadEntry>) =>
    setEntries((list) => list.map((entry) => (entry.id === id ? { ...entry, ...change } : entry)));
  const find = (id: string) => entries().find((entry) => entry.id === id);

  const ended = (id: string) => {
    running.delete(id);
    const entry = find(id);
    if (entry) for (const listener of [...listeners]) listener(entry);
    pump();
    if (running.size === 0) {
      clearTimeout(refreshTimer);
      refreshTimer = setTimeout(() => void refresh(UPLOAD_REFRESH_KEYS), 500);
    }
  };

  const start = (entry: UploadEntry) => {
    const controller = new AbortController();
    running.set(entry.id, controller);
    update(entry.id, { status: 'uploading', progress: 0, error: undefined });
    uploadFile(entry.file, { folderId: entry.folderId, signal: controller.signal, onProgress: (progress) => update(entry.id, { progress }) })
      .then((stored) => update(entry.id, { status: 'done', progress: 1, stored }))
      .catch((error: unknown) => {
        if (controller.signal.aborted || (error instanceof Error && error.message === CANCELLED)) update(entry.id, { status: 'cancelled' });
        else update(entry.id, { status: 'failed', error: errorText(error) });
      })
      .finally(() => ended(entry.id));
  };

  function pump() {
    for (const entry of entries()) {
      if (running.size >= MAX_RUNNING_UPLOADS) return;
      if (entry.status === 'queued' && !running.has(entry.id)) start(entry);
    }
  }

  return {
    entries,
    /** Queues files for a folder (null: the top level); answers their entry ids. */
    add(files: readonly File[], folderId: string | null): string[] {
      const added = files.map((file): UploadEntry => ({
        id: crypto.randomUUID(), name: file.name, size: file.size, folderId, status: 'queued', progress: 0, file,
      }));
      setEntries((list) => [...list, ...added]);
      pump();
      return added.map((entry) => entry.id);
    },
    cancel(id: string) {
      const entry = find(id);
      if (!entry) return;
      if (entry.status === 'queued') update(id, { status: 'cancelled' });
      else if (entry.status === 'uploading') running.get(id)?.abort();
    },
    retry(id: string) {
      const entry = find(id);
      if (!entry || (entry.status !== 'failed' && entry.status !== 'cancelled')) return;
      update(id, { status: 'queued', progress: 0, error: undefined });
      pump();
    },
    /** Drops every entry that is neither queued nor uploading. */
    clear() {
      setEntries((list) => list.filter((entry) => entry.status === 'queued' || entry.status === 'uploading'));
    },
    busy: () => entries().some((entry) => entry.status === 'queued' || entry.status === 'uploading'),
    /** Done bytes out of the total, over entries that are not cancelled. */
    progress(): number {
      let done = 0;
      let total = 0;
      for (const entry of entries()) {
        if (entry.status === 'cancelled') continue;
        total += entry.size;
        done += entry.status === 'done' ? entry.size : entry.size * entry.progress;
      }
      return total === 0 ? 0 : done / total;
    },
    /** Told of every entry that ends (done, failed or cancelled). */
    onUploadEnded(listener: Listener): () => void {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    /** Aborts every upload and empties the queue (signing out, another account). */
    reset() {
      for (const controller of running.values()) controller.abort();
      running.clear();
      setEntries([]);
    },
  };
}

export const uploadQueue = createUploadQueue();

registerUploadsCheck(() => uploadQueue.busy());
onSessionEnded(() => uploadQueue.reset());
