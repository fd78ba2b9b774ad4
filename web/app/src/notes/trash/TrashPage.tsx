import { A, createAsync } from '@solidjs/router';
import { createSignal, For, Match, Show, Switch } from 'solid-js';
import { createCursorList } from '../../lib/core/data/cursor-list';
import { deleteQuestion, emptyTrashQuestion } from '../../lib/core/data/delete-texts';
import { createOneActionAtATime } from '../../lib/core/data/one-action-at-a-time';
import { signedInAccount } from '../../main/session/signed-in-account';
import { ask } from '../../ui/confirm/ask';
import { DataSection } from '../../ui/data/DataSection';
import { ShowMore } from '../../ui/data/ShowMore';
import { Button } from '../../ui/page/Button';
import { EmptyState } from '../../ui/page/EmptyState';
import { PageHeader } from '../../ui/page/PageHeader';
import { shownTitle } from '../tree/note-title';
import { publishRestoredFolder } from '../tree/restored-folder';
import { restoreFolder, restoreNote } from '../tree/tree-requests';
import { emptyNotesTrash, purgeFolder, purgeNote, trashedFolders, trashedNotes } from './trash-requests';
import { deletedLine, emptyTrashCounts, trashedContents } from './trash-texts';

function TrashLists() {
  const account = createAsync(() => signedInAccount());
  const folders = createCursorList((_: object, cursor) => trashedFolders(cursor), () => ({}));
  const notes = createCursorList((_: object, cursor) => trashedNotes(cursor), () => ({}));
  // One trash action at a time; its failure shows above the lists.
  const { busy, failure, run: act } = createOneActionAtATime();
  const [status, setStatus] = createSignal<{ kind: 'note'; id: string; title: string } | { kind: 'folder'; name: string } | null>(null);
  const zone = () => account()?.timezone;
  const allFoldersLoaded = () => !folders.hasMore() && !folders.pending();
  const nothing = () => folders.items().length === 0 && allFoldersLoaded() && notes.items().length === 0 && !notes.hasMore();


  const restoreNoteRow = (id: string, title: string) =>
    act(async () => {
      const note = await restoreNote(id);
      setStatus({ kind: 'note', id: note.id, title });
    });
  const restoreFolderRow = (id: string, name: string) =>
    act(async () => {
      await restoreFolder(id);
      publishRestoredFolder(id);
      setStatus({ kind: 'folder', name });
    });
  const purgeNoteRow = (id: string, title: string) =>
    act(async () => {
      if (!(await ask(deleteQuestion({ kind: 'note', name: shownTitle(title) }, { permanent: true })))) return;
      await purgeNote(id);
      setStatus(null);
    });
  const purgeFolderRow = (id: string, name: string, contents: string) =>
    act(async () => {
      const extra = contents === 'empty' ? undefined : `Everything inside it (${contents}) goes too.`;
      if (!(await ask(deleteQuestion({ kind: 'folder', name }, { extra, permanent: true })))) return;
      await purgeFolder(id);
      setStatus(null);
    });
  const emptyAll = () =>
    act(async () => {
      const counts = emptyTrashCounts([
        { count: folders.items().length, more: folders.hasMore(), singular: 'folder' },
        { count: notes.items().length, more: notes.hasMore(), singular: 'note' },
      ]);
      if (!(await ask(emptyTrashQuestion(counts)))) return;
      await emptyNotesTrash();
      setStatus(null);
    });

  return (
    <>
      <Show when={!nothing()}>
        <div class="row-wrap">
          <Button variant="danger" disabled={busy()} onClick={() => void emptyAll()}>Empty trash</Button>
        </div>
      </Show>
      <Show when={failure()}><p class="form-error" role="alert">{failure()}</p></Show>
      <Show when={status()}>
        {(shown) => (
          <p role="status" class="trash-status">
            <Switch>
              <Match when={shown().kind === 'note' && (shown() as { id: string; title: string })}>
                {(note) => <>Restored <A href={`/notes/${note().id}`}>{shownTitle(note().title)}.</A></>}
              </Match>
              <Match when={shown().kind === 'folder' && (shown() as { name: string })}>
                {(folder) => <>Restored the folder "{folder().name}" with what was trashed together with it.</>}
              </Match>
            </Switch>
          </p>
        )}
      </Show>
      <Show when={nothing()}>
        <EmptyState message="The trash is empty." live />
      </Show>
      <Show when={folders.items().length > 0}>
        <section class="trash-section" aria-labelledby="trash-folders">
          <h2 id="trash-folders">Folders</h2>
          <ul class="trash-list">
            <For each={folders.items()}>
              {(folder) => {
                const contents = trashedContents(folder.noteCount, folder.folderCount);
                return (
                  <li class="trash-row">
                    <div class="trash-row-text">
                      <strong>{folder.name}</strong>
                      <span class="muted">{deletedLine(folder.deletedAt, zone())} · {contents}</span>
                    </div>
                    <div class="row-wrap">
                      <Button size="sm" disabled={busy()} onClick={() => void restoreFolderRow(folder.id, folder.name)}>Restore</Button>
                      <Button size="sm" variant="danger" disabled={busy()} onClick={() => void purgeFolderRow(folder.id, folder.name, contents)}>
                        Delete permanently
                      </Button>
                    </div>
                  </li>
                );
              }}
            </For>
          </ul>
          <ShowMore list={folders} label="More folders" />
        </section>
      </Show>
      <Show when={allFoldersLoaded() && notes.items().length > 0}>
        <section class="trash-section" aria-labelledby="trash-notes">
          <h2 id="trash-notes">Notes</h2>
          <ul class="trash-list">
            <For each={notes.items()}>
              {(note) => (
                <li class="trash-row">
                  <div class="trash-row-text">
                    <strong classList={{ muted: !note.title }}>{shownTitle(note.title)}</strong>
                    <span class="muted">{deletedLine(note.deletedAt, zone())}{note.folderName ? ` · from ${note.folderName}` : ''}</span>
                  </div>
                  <div class="row-wrap">
                    <Button size="sm" disabled={busy()} onClick={() => void restoreNoteRow(note.id, note.title)}>Restore</Button>
                    <Button size="sm" variant="danger" disabled={busy()} onClick={() => void purgeNoteRow(note.id, note.title)}>
                      Delete permanently
                    </Button>
                  </div>
                </li>
              )}
            </For>
          </ul>
          <ShowMore list={notes} label="More notes" />
        </section>
      </Show>
    </>
  );
}

/** The notes trash: trashed folders first, then notes, each restorable or deleted for good. */
export function TrashPage() {
  return (
    <div class="notes-page">
      <PageHeader title="Trash" />
      <DataSection what="the trash">
        <TrashLists />
      </DataSection>
    </div>
  );
}
