import { A, createAsync, useNavigate } from '@solidjs/router';
import { Show } from 'solid-js';
import { deleteQuestion } from '../lib/core/data/delete-texts';
import { createOneActionAtATime } from '../lib/core/data/one-action-at-a-time';
import { mediumDate, timeZoneOf, todayIn } from '../lib/core/time/account-time';
import { signedInAccount } from '../main/session/signed-in-account';
import { ask } from '../ui/confirm/ask';
import { DataSection } from '../ui/data/DataSection';
import { Button, buttonClass } from '../ui/page/Button';
import { NotFoundPage } from '../ui/page/NotFoundPage';
import { PageContainer } from '../ui/page/PageContainer';
import { PageHeader } from '../ui/page/PageHeader';
import { deleteGoal, goalById, updateGoal } from './goal-requests';
import type { Goal } from './goal-texts';
import { goalTexts } from './goal-texts-of';
import './goals.css';

/** "Starts {date}" while the goal is ahead, then "ends {date}" when it has an end. */
export function datesText(goal: Pick<Goal, 'startsOn' | 'endsOn'>, today: string): string {
  const parts: string[] = [];
  if (goal.startsOn > today) parts.push(`Starts ${mediumDate(goal.startsOn)}`);
  if (goal.endsOn) parts.push(`${parts.length > 0 ? 'ends' : 'Ends'} ${mediumDate(goal.endsOn)}`);
  return parts.join(', ');
}

const dayBefore = (date: string) => Temporal.PlainDate.from(date).subtract({ days: 1 }).toString();

function GoalView(props: { goal: Goal }) {
  const navigate = useNavigate();
  const account = createAsync(() => signedInAccount());
  const today = () => todayIn(timeZoneOf(account()));
  const texts = () => goalTexts(props.goal);
  const { busy, failure, run: act } = createOneActionAtATime();
  const remove = () =>
    act(async () => {
      if (!(await ask(deleteQuestion({ kind: 'goal', name: props.goal.name }, { extra: 'Your logged activity stays.' })))) return;
      await deleteGoal(props.goal.id);
      navigate('/goals');
    });
  const period = () => texts().period;
  const status = () => props.goal.status;
  return (
    <PageContainer>
      <PageHeader title={props.goal.name} truncate back={{ href: '/goals', label: 'Goals' }}
        badge={props.goal.archivedAt ? 'Archived' : undefined}
        actions={
          <>
            <A href={`/goals/${props.goal.id}/edit`} class={buttonClass('secondary')}>Edit</A>
            <Button disabled={busy()} onClick={() => void act(() => updateGoal(props.goal.id, { archived: !props.goal.archivedAt }))}>
              {props.goal.archivedAt ? 'Restore' : 'Archive'}
            </Button>
            <Button variant="danger" disabled={busy()} onClick={() => void remove()}>Delete</Button>
          </>
        } />
      <p class="muted">{texts().subject}</p>
      <Show when={props.goal.source === 'metric' && props.goal.metricId}>
        <p>Progress from <A href={`/metrics/${props.goal.metricId}`}>{props.goal.metric?.name ?? 'metric'}</A></p>
      </Show>
      <p>{texts().sentence}</p>
      <Show when={datesText(props.goal, today())}>{(text) => <p class="muted">{text()}</p>}</Show>
      <Show when={props.goal.notes}><p>{props.goal.notes}</p></Show>
      <section class="form-section goal-status" aria-label="Status">
        <h2>{texts().headline}</h2>
        <p>{texts().progress}</p>
        <progress class="goal-progress" max={100} value={Math.min(100, Math.round(status().progress * 100))}
          aria-label={`${props.goal.name} progress`} />
        <Show when={period() && status().periodStart && status().periodEnd}>
          <p class="muted">This {period()}: {mediumDate(status().periodStart!)} – {mediumDate(dayBefore(status().periodEnd!))}</p>
        </Show>
        <ul class="figure-tiles">
          <Show when={period() && status().streak != null}>
            <li class="figure-tile"><strong class="figure-value">{status().streak}</strong><span class="muted">{period()} streak</span></li>
          </Show>
          <Show when={period() && status().hits != null}>
            <li class="figure-tile"><strong class="figure-value">{status().hits}/{status().buckets}</strong><span class="muted">{period()}s hit</span></li>
          </Show>
          <Show when={status().daysLeft != null}>
            <li class="figure-tile"><strong class="figure-value">{Math.max(0, status().daysLeft!)}</strong><span class="muted">days left</span></li>
          </Show>
        </ul>
      </section>
      <Show when={failure()}><p class="form-error" role="alert">{failure()}</p></Show>
    </PageContainer>
  );
}

/** One goal: what it watches, its status now and its recent periods. */
export function GoalPage(props: { goalId: string }) {
  const goal = createAsync(() => goalById(props.goalId));
  return (
    <DataSection what="this goal">
      <Show when={goal()} fallback={<NotFoundPage title="Goal not found" message="This goal no longer exists." backHref="/goals" backLabel="Goals" />}>
        {(found) => <GoalView goal={found()} />}
      </Show>
    </DataSection>
  );
}
