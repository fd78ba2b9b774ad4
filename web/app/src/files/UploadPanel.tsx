import { For, Show } from 'solid-js';
import { formatBytes } from '../lib/core/files/byte-size';
import { uploadQueue } from '../lib/core/files/upload-queue';
import { Button } from '../ui/page/Button';

const STATUS_TEXT = { queued: 'Waiting', uploading: 'Uploading', done: 'Done', failed: 'Failed', cancelled: 'Cancelled' } as const;

/** The upload queue: each entry with its progress, cancel and retry, and the overall progress. */
export function UploadPanel() {
  const entries = () => uploadQueue.entries();
  return (
    <Show when={entries().length > 0}>
      <section class="upload-panel" aria-label="Uploads">
        <div class="upload-head row-wrap">
          <strong>Uploads</strong>
          <progress max={1} value={uploadQueue.progress()} aria-label="All uploads" />
          <span class="muted">{Math.round(uploadQueue.progress() * 100)}%</span>
          <Button size="sm" variant="ghost" onClick={() => uploadQueue.clear()}>Clear</Button>
        </div>
        <ul class="upload-list">
          <For each={entries()}>
            {(entry) => (
              <li class="upload-row" data-status={entry.status}>
                <span class="upload-name">{entry.name}</span>
                <span class="muted">{formatBytes(entry.size)}</span>
                <progress max={1} value={entry.progress} aria-label={`Upload of ${entry.name}`} />
                <span class="upload-status" role="status">{STATUS_TEXT[entry.status]}</span>
                <Show when={entry.error}><span class="form-error">{entry.error}</span></Show>
                <Show when={entry.status === 'queued' || entry.status === 'uploading'}>
                  <Button size="sm" variant="ghost" onClick={() => uploadQueue.cancel(entry.id)} aria-label={`Cancel ${entry.name}`}>Cancel</Button>
                </Show>
                <Show when={entry.status === 'failed'}>
                  <Button size="sm" onClick={() => uploadQueue.retry(entry.id)} aria-label={`Retry ${entry.name}`}>Retry</Button>
                </Show>
              </li>
            )}
          </For>
        </ul>
      </section>
    </Show>
  );
}
