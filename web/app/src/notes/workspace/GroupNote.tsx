/** One note in a tab group: read, then shown by the editor; "Note not found" when it is gone. */
import { createAsync, useLocation } from '@solidjs/router';
import { createEffect, createSignal, ErrorBoundary, Show } from 'solid-js';
import { ApiRequestError } from '../../lib/core/api/api-request-error';
import { shownSettings, signedInAccount } from '../../main/session/signed-in-account';
import { DataSection } from '../../ui/data/DataSection';
import { NotFoundPage } from '../../ui/page/NotFoundPage';
import { noteRead } from '../editor/note-read';
import { NoteEditor } from '../editor/NoteEditor';
import { readEditorSettings } from '../editor/surface/editor-settings';
import type { Note } from '../note-caches/recent-notes';

function NotePage(props: { id: string; mode?: 'live' | 'source' }) {
  const location = useLocation<{ selectTitle?: boolean }>();
  const account = createAsync(() => signedInAccount());
  const note = createAsync(() => noteRead(props.id));
  // The first answer starts the editor; later answers (refreshes) are offered to it as newer versions.
  const [initial, setInitial] = createSignal<Note>();
  createEffect(() => {
    const current = note();
    if (current && !initial()) setInitial(current);
  });
  return (
    <Show when={initial()}>
      {(start) => (
        <NoteEditor
          note={start()}
          settings={readEditorSettings(shownSettings(account()).notes)}
          selectTitle={location.state?.selectTitle === true}
          incoming={note}
          mode={props.mode}
        />
      )}
    </Show>
  );
}

export function GroupNote(props: { id: string; mode?: 'live' | 'source' }) {
  return (
    <DataSection what="the note">
      <ErrorBoundary
        fallback={(error) => {
          if (error instanceof ApiRequestError && error.code === 'not_found') {
            return (
              <NotFoundPage
                title="Note not found"
                message="This note no longer exists, or it is in the trash."
                backHref="/notes"
                backLabel="Notes"
                inPage
              />
            );
          }
          throw error;
        }}
      >
        <NotePage id={props.id} mode={props.mode} />
      </ErrorBoundary>
    </DataSection>
  );
}
