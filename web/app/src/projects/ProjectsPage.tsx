import { A } from '@solidjs/router';
import { createSignal, For, lazy, Show, Suspense } from 'solid-js';
import { errorText } from '../lib/core/api/error-text';
import { createCursorList } from '../lib/core/data/cursor-list';
import { DataSection } from '../ui/data/DataSection';
import { ShowMore } from '../ui/data/ShowMore';
import { createAfterFirstPaint } from '../ui/layout/after-first-paint';
import { buttonClass, Button } from '../ui/page/Button';
import { EmptyState } from '../ui/page/EmptyState';
import { PageContainer } from '../ui/page/PageContainer';
import { PageHeader } from '../ui/page/PageHeader';
import { createDragClickGuard } from '../ui/sortable/drag-click-guard';
import { createSortableEntries } from '../ui/sortable/sortable-entries';
import { moveProject, projectList, type ProjectSummary } from './project-requests';
import './projects.css';

const SortableElements = lazy(() => import('../ui/sortable/SortableElements'));

function ProjectRows(props: { archived: boolean; onError: (text: string) => void }) {
  const list = createCursorList((args: { archived: boolean }, cursor) => projectList(args, cursor), () => ({ archived: props.archived }));
  // The order shown while a move is on its way.
  const [order, setOrder] = createSignal<string[] | null>(null);
  const [saving, setSaving] = createSignal<string | null>(null);
  const shown = (): ProjectSummary[] => {
    const items = list.items();
    const wanted = order();
    if (!wanted) return items;
    const byId = new Map(items.map((item) => [item.id, item]));
    return wanted.flatMap((id) => byId.get(id) ?? []);
  };
  const sortable = createSortableEntries(() => shown().map((project) => project.id));
  const painted = createAfterFirstPaint();
  const clickGuard = createDragClickGuard();
  let listElement!: HTMLUListElement;

  const move = async (moved: string, onto: string) => {
    const ids = shown().map((project) => project.id);
    const to = ids.indexOf(onto);
    const next = ids.filter((id) => id !== moved);
    next.splice(to, 0, moved);
    setOrder(next);
    setSaving(moved);
    try {
      await moveProject(moved, to);
    } catch (error) {
      props.onError(`Could not move project: ${errorText(error)}`);
    } finally {
      setSaving(null);
      setOrder(null);
    }
  };

  return (
    <Show when={list.items().length > 0} fallback={
      <Show when={props.archived} fallback={
        <EmptyState message="No projects yet." description="A project is a board of cards."
          action={<A class={buttonClass('primary')} href="/projects/create">New project</A>} />
      }>
        <EmptyState message="No archived projects." />
      </Show>
    }>
      <ul class="project-list" ref={(element) => { listElement = element; clickGuard.attach(element); }}>
        <For each={shown()}>
          {(project) => (
            <li class="project-row card" ref={(element) => sortable.register(project.id, element)}>
              <A href={`/projects/${project.id}`} class="project-row-link">
                <strong>{project.name}</strong>
                <span class="muted">{project.statuses.join(' / ')}</span>
              </A>
              <Show when={saving() === project.id}><span class="muted">Saving…</span></Show>
            </li>
          )}
        </For>
      </ul>
      <Show when={painted() && !props.archived}>
        <Suspense>
          <SortableElements list={listElement} entries={sortable.entries()} onDragEnded={clickGuard.dragEnded}
            onDrop={(moved, onto) => void move(moved, onto)} />
        </Suspense>
      </Show>
      <ShowMore list={list} label="More projects" />
    </Show>
  );
}

/** `/projects`: the user's projects in their order, current or archived. */
export function ProjectsPage() {
  const [archived, setArchived] = createSignal(false);
  const [failure, setFailure] = createSignal('');
  return (
    <PageContainer>
      <PageHeader title="Projects" actions={<A class={buttonClass('primary')} href="/projects/create">New project</A>} />
      <div class="row-wrap" role="group" aria-label="Which projects">
        <Button size="sm" pressed={!archived()} onClick={() => setArchived(false)}>Current</Button>
        <Button size="sm" pressed={archived()} onClick={() => setArchived(true)}>Archived</Button>
      </div>
      <Show when={failure()}>
        <div class="board-banner" role="alert"><span>{failure()}</span><Button size="sm" onClick={() => setFailure('')}>Dismiss</Button></div>
      </Show>
      <DataSection what="your projects">
        <Show when={archived()} keyed fallback={<ProjectRows archived={false} onError={setFailure} />}>
          <ProjectRows archived onError={setFailure} />
        </Show>
      </DataSection>
    </PageContainer>
  );
}
