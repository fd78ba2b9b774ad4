import { A, createAsync, useNavigate } from '@solidjs/router';
import { Show } from 'solid-js';
import { deleteQuestion } from '../lib/core/data/delete-texts';
import { createOneActionAtATime } from '../lib/core/data/one-action-at-a-time';
import { mediumDate, timeZoneOf, todayIn, weekStartOf } from '../lib/core/time/account-time';
import { signedInAccount } from '../main/session/signed-in-account';
import { ask } from '../ui/confirm/ask';
import { Chart } from '../ui/charts/Chart';
import { FigureTiles, type Figure } from '../ui/charts/FigureTiles';
import { HeatMap } from '../ui/charts/HeatMap';
import { heatMapFirstDay } from '../ui/charts/heat-map-calendar';
import { ProgressBar } from '../ui/charts/ProgressBar';
import { DataSection } from '../ui/data/DataSection';
import { Button, buttonClass } from '../ui/page/Button';
import { NotFoundPage } from '../ui/page/NotFoundPage';
import { PageContainer } from '../ui/page/PageContainer';
import { PageHeader } from '../ui/page/PageHeader';
import { deleteGoal, goalById, goalSeries, updateGoal } from './goal-requests';
import { formatGoalValue, valueKindOf, type Goal, type Period } from './goal-texts';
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

const HEAT_MAP_WEEKS = 53;
// Tick steps of seconds: 1 s to 30 s, 1 min to 30 min, 1 h to 12 h, and a day.
const SECOND_STEPS = [1, 2, 5, 10, 15, 30, 60, 120, 300, 600, 900, 1800, 3600, 7200, 10800, 21600, 43200, 86400];

function RecentPeriods(props: { goal: Goal; period: Period }) {
  const series = createAsync(() => goalSeries(props.goal.id, {}));
  const kind = () => valueKindOf(props.goal);
  const unit = () => (kind().kind === 'unit' ? props.goal.metric?.unit : undefined);
  const tickSteps = () => {
    if (kind().kind === 'seconds') return SECOND_STEPS;
    const own = unit();
    return own?.kind === 'duration' ? SECOND_STEPS.map((step) => step / own.factor) : undefined;
  };
  const format = (value: number) => formatGoalValue(kind(), value);
  const refLines = () => [
    ...(props.goal.targetMin != null ? [{ value: props.goal.targetMin, label: `target ${format(props.goal.targetMin)}` }] : []),
    ...(props.goal.targetMax != null ? [{ value: props.goal.targetMax, label: `limit ${format(props.goal.targetMax)}` }] : []),
  ];
  const plural = { day: 'days', week: 'weeks', month: 'months' } as const;
  return (
    <section class="form-section" aria-label={`Recent ${plural[props.period]}`}>
      <h2>Recent {plural[props.period]}</h2>
      <Show when={series()}>
        {(read) => (
          <Chart
            data={{
              labels: read().buckets.map((bucket) => mediumDate(bucket.start)),
              series: [{ name: props.goal.name, kind: 'bar', values: read().buckets.map((bucket) => bucket.value), faint: read().buckets.map((bucket) => !bucket.hit) }],
              refLines: refLines(),
            }}
            options={{
              label: `${props.goal.name}, one bar per ${props.period}`, height: 160, formatY: format, yTickSteps: tickSteps(),
              tooltip: (column) => {
                const bucket = read().buckets[column]!;
                return `${mediumDate(bucket.start)}: ${bucket.value == null ? 'no data' : format(bucket.value)}, ${bucket.hit ? 'hit' : 'missed'}`;
              },
            }}
          />
        )}
      </Show>
    </section>
  );
}

function DailyHits(props: { goal: Goal }) {
  const account = createAsync(() => signedInAccount());
  const today = () => todayIn(timeZoneOf(account()));
  const first = () => heatMapFirstDay(Temporal.PlainDate.from(today()), HEAT_MAP_WEEKS, weekStartOf(account())).toString();
  const series = createAsync(() => goalSeries(props.goal.id, { from: first(), to: today() }));
  return (
    <section class="form-section" aria-label={`Last ${HEAT_MAP_WEEKS} weeks`}>
      <h2>Last {HEAT_MAP_WEEKS} weeks</h2>
      <HeatMap name={props.goal.name} end={Temporal.PlainDate.from(today())} weeks={HEAT_MAP_WEEKS} weekStartDay={weekStartOf(account())}
        unit={{ yesNo: true }} logs={(series()?.buckets ?? []).map((bucket) => ({ date: bucket.start, value: bucket.hit }))} />
    </section>
  );
}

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
  const figures = (): Figure[] => {
    const list: Figure[] = [];
    const each = period();
    if (each && status().streak != null) list.push({ label: `${each} streak`, value: String(status().streak) });
    if (each && status().hits != null) list.push({ label: `${each}s hit`, value: `${status().hits}/${status().buckets}` });
    if (status().daysLeft != null) list.push({ label: 'days left', value: String(Math.max(0, status().daysLeft!)) });
    return list;
  };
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
        <ProgressBar value={Math.min(100, Math.round(status().progress * 100))} max={100} label={`${props.goal.name} progress`}
          valueText={texts().progress} />
        <Show when={period() && status().periodStart && status().periodEnd}>
          <p class="muted">This {period()}: {mediumDate(status().periodStart!)} – {mediumDate(dayBefore(status().periodEnd!))}</p>
        </Show>
        <FigureTiles figures={figures()} />
      </section>
      <Show when={period()}>
        {(each) => <RecentPeriods goal={props.goal} period={each()} />}
      </Show>
      <Show when={period() === 'day'}>
        <DailyHits goal={props.goal} />
      </Show>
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
