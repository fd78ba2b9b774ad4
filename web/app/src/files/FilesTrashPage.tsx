import { createAsync } from '@solidjs/router';
import { createSignal, For, Show } from 'solid-js';
import { errorText } from '../lib/core/api/error-text';
import { countText } from '../lib/core/data/count-text';
import { createCursorList } from '../lib/core/data/cursor-list';
import { deleteQuestion, emptyTrashQuestion } from '../lib/core/data/delete-texts';
import { formatBytes } from '../lib/core/files/byte-size';
import { ask } from '../ui/confirm/ask';
import { ShowMore } from '../ui/data/ShowMore';
import { Button } from '../ui/page/Button';
import { EmptyState } from '../ui/page/EmptyState';
import { PageHeader } from '../ui/page/PageHeader';
import {
  emptyFilesTrash, type FileItem, fileFolders, purgeTrashed, restoreTrashed, trashedFileFolders, trashedFiles,
} from './file-requests';
import './files.css';

const deleted = (at: string | undefined) => `Deleted ${at ? new Date(at).toLocaleDateString() : ''}`;

/** The files trash: folders, then files, each restorable or deleted forever. */
export function FilesTrashPage() {
  const folders = createCursorList((_: object, cursor) => trashedFileFolders(cursor), () => ({}));
  const files = createCursorList((_: object, cursor) => trashedFiles(cursor), () => ({}));
  const live = createAsync(() => fileFolders());
  const [status, setStatus] = createSignal<string | null>(null);
  const [failure, setFailure] = createSignal<string | null>(null);
  const nothing = () => folders.items().length === 0 && files.items().length === 0 && !folders.pending() && !files.pending() && !folders.hasMore() && !files.hasMore();
  const act = async (work: () => Promise<unknown>) => {
    setFailure(null);
    try {
      await work();
    } catch (error) {
      setFailure(errorText(error));
    }
  };
  const restore = (item: FileItem) =>
    act(async () => {
      const back = await restoreTrashed({ kind: item.kind, id: item.id });
      const folder = back.parentId ? (live() ?? []).find((entry) => entry.id === back.parentId)?.name ?? 'its folder' : 'My files';
      setStatus(`Restored ${item.name} to ${folder}.`);
    });
  const purge = (item: FileItem) =>
    act(async () => {
      if (!(await ask(deleteQuestion({ kind: item.kind, name: item.name }, { permanent: true })))) return;
      await purgeTrashed({ kind: item.kind, id: item.id });
      setStatus(null);
    });
  const emptyAll = () =>
    act(async () => {
      const counts = [
        ...(folders.items().length > 0 ? [countText(folders.items().length, 'folder', folders.hasMore())] : []),
        ...(files.items().length > 0 ? [countText(files.items().length, 'file', files.hasMore())] : []),
      ];
      if (!(await ask(emptyTrashQuestion(counts)))) return;
      await emptyFilesTrash();
      setStatus(null);
    });
  const row = (item: FileItem, detail: string) => (
    <li class="trash-row">
      <div>
        <strong>{item.name}</strong>
        <span class="muted"> {deleted(item.deletedAt)} · {detail}</span>
      </div>
      <div class="row-wrap">
        <Button size="sm" onClick={() => void restore(item)}>Restore</Button>
        <Button size="sm" variant="danger" onClick={() => void purge(item)}>Delete forever</Button>
      </div>
    </li>
  );
  return (
    <div class="files-page">
      <PageHeader title="Trash" back={{ href: '/files', label: 'Files' }}
        description="Files and folders you delete stay here, still using storage, until you restore them or delete them forever. Nothing is removed on its own." />
      <Show when={!nothing()}>
        <div class="row-wrap"><Button variant="danger" onClick={() => void emptyAll()}>Empty trash</Button></div>
      </Show>
      <Show when={failure()}><p class="form-error" role="alert">{failure()}</p></Show>
      <Show when={status()}><p role="status">{status()}</p></Show>
      <Show when={nothing()}><EmptyState message="The trash is empty." live /></Show>
      <Show when={folders.items().length > 0}>
        <section aria-labelledby="trash-folders">
          <h2 id="trash-folders">Folders</h2>
          <ul class="upload-list">
            <For each={folders.items()}>{(folder) => row(folder, countText((folder.fileCount ?? 0), 'file'))}</For>
          </ul>
          <ShowMore list={folders} label="More folders" />
        </section>
      </Show>
      <Show when={files.items().length > 0}>
        <section aria-labelledby="trash-files">
          <h2 id="trash-files">Files</h2>
          <ul class="upload-list">
            <For each={files.items()}>{(file) => row(file, formatBytes(file.size ?? 0))}</For>
          </ul>
          <ShowMore list={files} label="More files" />
        </section>
      </Show>
    </div>
  );
}
