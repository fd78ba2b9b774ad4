import { A, useSearchParams } from '@solidjs/router';
import { createSignal, For, Show } from 'solid-js';
import { errorText } from '../lib/core/api/error-text';
import { createCursorList } from '../lib/core/data/cursor-list';
import { ProgressBar } from '../ui/charts/ProgressBar';
import { DataSection } from '../ui/data/DataSection';
import { ShowMore } from '../ui/data/ShowMore';
import { Button, buttonClass } from '../ui/page/Button';
import { EmptyState } from '../ui/page/EmptyState';
import { PageContainer } from '../ui/page/PageContainer';
import { PageHeader } from '../ui/page/PageHeader';
import { goalList, moveGoal } from './goal-requests';
import type { Goal } from './goal-texts';
import { goalTexts } from './goal-texts-of';
import './goals.css';

function GoalCard(props: { goal: Goal; index: number; count: number; movable: boolean; busy: boolean; onMove: (index: number) => void }) {
  const texts = () => goalTexts(props.goal);
  return (
    <li class="card goal-card" aria-label={props.goal.name}>
      <div class="goal-card-top">
        <A href={`/goals/${props.goal.id}`} class="goal-card-link"><strong>{props.goal.name}</strong></A>
        <span class="badge">{props.goal.archivedAt ? 'Archived' : texts().headline}</span>
      </div>
      <p class="muted">{texts().subject}</p>
      <p>{texts().sentence}</p>
      <ProgressBar value={Math.min(100, Math.round(props.goal.status.progress * 100))} max={100} label={`${props.goal.name} progress`} />
      <p>{texts().progress}</p>
      <Show when={texts().extra}><p class="muted">{texts().extra}</p></Show>
      <Show when={props.movable}>
        <div class="row-wrap">
          <Show when={props.index > 0}>
            <Button size="sm" variant="ghost" disabled={props.busy} onClick={() => props.onMove(props.index - 1)}
              aria-label={`Move ${props.goal.name} up`}>Move up</Button>
          </Show>
          <Show when={props.index < props.count - 1}>
            <Button size="sm" variant="ghost" disabled={props.busy} onClick={() => props.onMove(props.index + 1)}
              aria-label={`Move ${props.goal.name} down`}>Move down</Button>
          </Show>
        </div>
      </Show>
    </li>
  );
}

function GoalCards(props: { archived: boolean }) {
  const goals = createCursorList((archived: boolean, cursor) => goalList(archived, cursor), () => props.archived);
  const [busy, setBusy] = createSignal(false);
  const [failure, setFailure] = createSignal('');
  const move = async (goal: Goal, index: number) => {
    if (busy()) return;
    setBusy(true);
    setFailure('');
    try {
      await moveGoal(goal.id, index);
    } catch (error) {
      setFailure(`Could not move goal: ${errorText(error)}`);
    } finally {
      setBusy(false);
    }
  };
  return (
    <Show
      when={goals.items().length > 0}
      fallback={
        <Show when={!props.archived} fallback={<EmptyState message="No archived goals." />}>
          <EmptyState message="No goals yet."
            description="Aim for something, like 30 minutes of focus a day, 3 workouts a week, or a weight between 190 and 200 lb."
            action={<A href="/goals/create" class={buttonClass('primary')}>New goal</A>} />
        </Show>
      }
    >
      <Show when={failure()}><p class="form-error" role="alert">{failure()}</p></Show>
      <section aria-label={props.archived ? 'Archived' : 'Goals'}>
        <ul class="goal-grid">
          <For each={goals.items()}>
            {(goal, index) => (
              <GoalCard goal={goal} index={index()} count={goals.items().length} movable={!props.archived} busy={busy()}
                onMove={(to) => void move(goal, to)} />
            )}
          </For>
        </ul>
      </section>
      <ShowMore list={goals} label="More goals" />
    </Show>
  );
}

/** The account's goals with their status, in the account's order, or the archive. */
export function GoalsListPage() {
  const [params, setParams] = useSearchParams<{ archived?: string }>();
  const archived = () => params.archived === '1';
  return (
    <PageContainer>
      <PageHeader title="Goals" actions={
        <>
          <Button variant="ghost" aria-pressed={archived()} onClick={() => setParams({ archived: archived() ? undefined : '1' })}>Archived</Button>
          <A href="/goals/create" class={buttonClass('primary')}>New goal</A>
        </>
      } />
      <DataSection what="your goals">
        <GoalCards archived={archived()} />
      </DataSection>
    </PageContainer>
  );
}
