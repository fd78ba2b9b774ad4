/** The quick switcher: find a note by title or alias, or create one with the typed title. */
import { createAsync, useNavigate } from '@solidjs/router';
import { createSignal, Show } from 'solid-js';
import { ApiRequestError } from '../../lib/core/api/api-request-error';
import { errorText } from '../../lib/core/api/error-text';
import { toastRegion } from '../../lib/core/toasts/toast-store';
import { createNote, noteTree } from '../tree/tree-requests';
import { FinderDialog } from './FinderDialog';
import { openDialog, recentNotes, setOpenDialog } from './finder-state';
import { switcherEntries, type SwitcherEntry } from './switcher-entries';
import { openInWorkspace } from './workspace-store';

export function QuickSwitcher() {
  const navigate = useNavigate();
  const tree = createAsync(() => noteTree());
  const [query, setQuery] = createSignal('');
  const [problem, setProblem] = createSignal<string | null>(null);
  const notes = () => tree()?.notes ?? [];
  const entries = () => switcherEntries(notes(), recentNotes(), query());
  const close = () => {
    setOpenDialog(null);
    setQuery('');
    setProblem(null);
  };
  const open = (id: string, newTab: boolean) => {
    close();
    openInWorkspace({ noteId: id, newTab });
    navigate(`/notes/${id.toLowerCase()}`);
  };
  const create = async () => {
    const title = query().trim();
    setProblem(null);
    try {
      const note = await createNote({ folderId: null, title });
      open(note.id, true);
    } catch (error) {
      if (error instanceof ApiRequestError && error.code === 'conflict') {
        const existing = notes().find((note) => note.title.toLowerCase() === title.toLowerCase());
        if (!existing) return setProblem(`A note titled “${title}” already exists.`);
        open(existing.id, false);
        toastRegion('app-notice').show({ text: `A note titled “${existing.title}” already exists, so it was opened.` });
        return;
      }
      setProblem(`Could not create note: ${errorText(error)}`);
    }
  };
  const choose = (entry: SwitcherEntry | undefined, how: { newTab: boolean; alternative: boolean }) => {
    if ((how.alternative || entry?.kind === 'create') && query().trim()) return void create();
    if (entry?.id) open(entry.id, how.newTab);
  };
  return (
    <FinderDialog
      title="Quick switcher"
      placeholder="Find or create a note…"
      open={openDialog() === 'switcher'}
      onClose={close}
      query={query()}
      onQuery={(next) => { setQuery(next); setProblem(null); }}
      entries={entries()}
      onChoose={choose}
      render={(entry) => (
        <>
          <span>{entry.label}</span>
          <Show when={entry.detail}><span class="finder-detail">{entry.detail}</span></Show>
        </>
      )}
      status={
        <>
          <Show when={tree() && notes().length === 0 && !query().trim()}><p class="finder-status">No notes yet. Type a title to create one.</p></Show>
          <Show when={problem()}><p class="finder-problem" role="alert">{problem()}</p></Show>
        </>
      }
      footer={
        <>
          <span>↑↓ move</span><span>Enter open</span><span>Mod+Enter new tab</span>
          <span>Shift+Enter {query().trim() ? `create “${query().trim()}”` : 'create with the title'}</span><span>Esc close</span>
        </>
      }
    />
  );
}
