import { A, useNavigate } from '@solidjs/router';
import { createSignal, Show } from 'solid-js';
import { errorText } from '../../lib/core/api/error-text';
import { startProjectTimer } from '../../timers/start-project-timer';
import { buttonClass, Button } from '../../ui/page/Button';
import { PageContainer } from '../../ui/page/PageContainer';
import { PageHeader } from '../../ui/page/PageHeader';
import { setCardArchived, type Project, type ProjectItem } from '../project-requests';

/** `/projects/:projectId/items/:itemId`: where the card is, its details, archive or restore. */
export function CardPage(props: { project: Project; card: ProjectItem }) {
  const navigate = useNavigate();
  const [failure, setFailure] = createSignal('');
  const [busy, setBusy] = createSignal(false);
  const toggleArchived = async () => {
    setBusy(true);
    setFailure('');
    const archiving = !props.card.archivedAt;
    try {
      await setCardArchived(props.card.id, archiving);
    } catch (error) {
      setFailure(`${archiving ? 'Could not archive card' : 'Could not restore cards'}: ${errorText(error)}`);
    } finally {
      setBusy(false);
    }
  };
  return (
    <PageContainer>
      <PageHeader back={{ href: `/projects/${props.project.id}`, label: props.project.name }} title={props.card.title}
        description={props.card.archivedAt ? `Archived from ${props.card.status}` : `In ${props.card.status}`}
        actions={<>
          <Button onClick={() => startProjectTimer(navigate, {
            projectId: props.project.id, projectName: props.project.name, itemId: props.card.id, itemTitle: props.card.title,
          })}>
            {`Start timer for ${props.card.title || 'this card'}`}
          </Button>
          <Button disabled={busy()} onClick={() => void toggleArchived()}>{props.card.archivedAt ? 'Restore' : 'Archive'}</Button>
          <A class={buttonClass('primary')} href={`/projects/${props.project.id}/items/${props.card.id}/edit`}>Edit</A>
        </>} />
      <Show when={failure()}><p class="form-error" role="alert">{failure()}</p></Show>
      <Show when={props.card.details.trim()} fallback={<p class="muted">No details.</p>}>
        <div class="card card-details">{props.card.details}</div>
      </Show>
    </PageContainer>
  );
}
