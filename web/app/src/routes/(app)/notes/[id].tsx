import { createAsync, useLocation } from '@solidjs/router';
import { createEffect, createSignal, ErrorBoundary, Show } from 'solid-js';
import { ApiRequestError } from '../../../lib/core/api/api-request-error';
import { openPageIds } from '../../../lib/core/storage/page-presence';
import { shownSettings, signedInAccount } from '../../../main/session/signed-in-account';
import { useRouteParams } from '../../../main/routing/RouteView';
import type { Note } from '../../../notes/note-caches/recent-notes';
import { noteRead } from '../../../notes/editor/note-read';
import { NoteEditor } from '../../../notes/editor/NoteEditor';
import { readEditorSettings } from '../../../notes/editor/surface/editor-settings';
import { DataSection } from '../../../ui/data/DataSection';
import { NotFoundPage } from '../../../ui/page/NotFoundPage';

export const warmup = ({ params }: { params: Record<string, string> }) => {
  if (params.id) void noteRead(params.id).catch(() => undefined);
};

function NotePage(props: { id: string }) {
  const location = useLocation<{ selectTitle?: boolean }>();
  const account = createAsync(() => signedInAccount());
  const note = createAsync(() => noteRead(props.id));
  const openPages = createAsync(() => openPageIds());
  // The first answer starts the editor; later answers (refreshes) are offered to it as newer versions.
  const [initial, setInitial] = createSignal<Note>();
  createEffect(() => {
    const current = note();
    if (current && !initial()) setInitial(current);
  });
  return (
    <Show when={openPages() !== undefined && initial()}>
      {(start) => (
        <NoteEditor
          note={start()}
          openPages={openPages() ?? null}
          settings={readEditorSettings(shownSettings(account()).notes)}
          selectTitle={location.state?.selectTitle === true}
          incoming={note}
        />
      )}
    </Show>
  );
}

export default function NoteRoute() {
  const params = useRouteParams();
  return (
    <Show when={params().id} keyed>
      {(id) => (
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
            <NotePage id={id} />
          </ErrorBoundary>
        </DataSection>
      )}
    </Show>
  );
}
