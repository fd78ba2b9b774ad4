import FilePlus from 'lucide-solid/icons/file-plus';
import { useNavigate } from '@solidjs/router';
import { createSignal, Show } from 'solid-js';
import { errorText } from '../../lib/core/api/error-text';
import { EmptyState } from '../../ui/page/EmptyState';
import { Button } from '../../ui/page/Button';
import { createNote } from '../tree/tree-requests';

/** A tab group with no note open. */
export function CreateNotePrompt() {
  const navigate = useNavigate();
  const [failure, setFailure] = createSignal('');
  const [busy, setBusy] = createSignal(false);
  const start = async () => {
    if (busy()) return;
    setBusy(true);
    setFailure('');
    try {
      const note = await createNote({ folderId: null });
      navigate(`/notes/${note.id}`, { state: { selectTitle: true } });
    } catch (error) {
      setFailure(`Could not create note: ${errorText(error)}`);
    } finally {
      setBusy(false);
    }
  };
  return (
    <>
      <h1 class="visually-hidden">Notes</h1>
      <EmptyState
        icon={<FilePlus size={40} />}
        message="No note open."
        description="Pick a note from the tree, or create one with the New note button."
        action={<Button variant="primary" disabled={busy()} onClick={() => void start()}>New note</Button>}
      />
      <Show when={failure()}><p class="form-error" role="alert">{failure()}</p></Show>
    </>
  );
}
