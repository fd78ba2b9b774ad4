import { createSignal, For, Show } from 'solid-js';
import { errorText } from '../../lib/core/api/error-text';
import { createCursorList } from '../../lib/core/data/cursor-list';
import { DataSection } from '../../ui/data/DataSection';
import { ShowMore } from '../../ui/data/ShowMore';
import { Button } from '../../ui/page/Button';
import { EmptyState } from '../../ui/page/EmptyState';
import { PageContainer } from '../../ui/page/PageContainer';
import { PageHeader } from '../../ui/page/PageHeader';
import { archivedItems, setCardArchived, type Project } from '../project-requests';

function ArchivedList(props: { projectId: string; onError: (text: string) => void }) {
  const list = createCursorList((projectId: string, cursor) => archivedItems(projectId, cursor), () => props.projectId);
  const [busy, setBusy] = createSignal<string | null>(null);
  const restore = async (id: string) => {
    setBusy(id);
    props.onError('');
    try {
      await setCardArchived(id, false);
    } catch (error) {
      props.onError(`Could not restore cards: ${errorText(error)}`);
    } finally {
      setBusy(null);
    }
  };
  return (
    <Show when={list.items().length > 0} fallback={<EmptyState variant="inline" message="Nothing archived." live />}>
      <ul class="archived-list">
        <For each={list.items()}>
          {(card) => (
            <li class="card archived-row">
              <span><strong>{card.title}</strong> <span class="muted">{card.status}</span></span>
              <Button size="sm" disabled={busy() === card.id} onClick={() => void restore(card.id)}>Restore</Button>
            </li>
          )}
        </For>
      </ul>
      <ShowMore list={list} label="More archived cards" />
    </Show>
  );
}

/** `/projects/:projectId/archived`: archived cards, each restorable to the end of its column. */
export function ArchivedCardsPage(props: { project: Project }) {
  const [failure, setFailure] = createSignal('');
  return (
    <PageContainer>
      <PageHeader back={{ href: `/projects/${props.project.id}`, label: props.project.name }} title="Archived cards"
        description="Restoring a card puts it back at the end of its column." />
      <Show when={failure()}><p class="form-error" role="alert">{failure()}</p></Show>
      <DataSection what="archived cards">
        <ArchivedList projectId={props.project.id} onError={setFailure} />
      </DataSection>
    </PageContainer>
  );
}
