import { A, createAsync, useSearchParams } from '@solidjs/router';
import { createMemo, createSignal, For, Show } from 'solid-js';
import { errorText } from '../lib/core/api/error-text';
import { createCursorList } from '../lib/core/data/cursor-list';
import { mediumDate, timeZoneOf, todayIn } from '../lib/core/time/account-time';
import { signedInAccount } from '../main/session/signed-in-account';
import { DataSection } from '../ui/data/DataSection';
import { ShowMore } from '../ui/data/ShowMore';
import { Button, buttonClass } from '../ui/page/Button';
import { EmptyState } from '../ui/page/EmptyState';
import { PageContainer } from '../ui/page/PageContainer';
import { PageHeader } from '../ui/page/PageHeader';
import { allMetricDays, metricList, moveMetric } from './metric-requests';
import { formatValue, type DayValue, type Metric } from './metric-values';
import './metrics.css';

/** How many weeks the cards look back for the latest value. */
export const RECENT_WEEKS = 4;

export function recentRange(today: string) {
  return { from: Temporal.PlainDate.from(today).subtract({ days: RECENT_WEEKS * 7 - 1 }).toString(), to: today };
}

function MetricCard(props: {
  metric: Metric;
  latest?: DayValue;
  index: number;
  count: number;
  movable: boolean;
  busy: boolean;
  onMove: (index: number) => void;
}) {
  return (
    <li class="card metric-card" aria-label={props.metric.name}>
      <div class="row-wrap metric-card-title">
        <A href={`/metrics/${props.metric.id}`} class="metric-card-name"><strong>{props.metric.name}</strong></A>
        <A href={`/metrics/${props.metric.id}/log`} class={buttonClass('secondary', 'sm')}>Log</A>
      </div>
      <Show when={props.metric.description}><p class="muted metric-card-description">{props.metric.description}</p></Show>
      <p>
        <Show when={props.latest} fallback={`No entries in the last ${RECENT_WEEKS} weeks. Log one to get started.`}>
          {(day) => `${formatValue(day().value, props.metric.unit)} on ${mediumDate(day().day)}`}
        </Show>
      </p>
      <Show when={props.movable}>
        <div class="row-wrap">
          <Show when={props.index > 0}>
            <Button size="sm" variant="ghost" disabled={props.busy} onClick={() => props.onMove(props.index - 1)}
              aria-label={`Move ${props.metric.name} up`}>Move up</Button>
          </Show>
          <Show when={props.index < props.count - 1}>
            <Button size="sm" variant="ghost" disabled={props.busy} onClick={() => props.onMove(props.index + 1)}
              aria-label={`Move ${props.metric.name} down`}>Move down</Button>
          </Show>
        </div>
      </Show>
    </li>
  );
}

function MetricCards(props: { archived: boolean }) {
  const account = createAsync(() => signedInAccount());
  const today = () => todayIn(timeZoneOf(account()));
  const metrics = createCursorList((archived: boolean, cursor) => metricList({ archivedOnly: archived }, cursor), () => props.archived);
  const series = createAsync(() => allMetricDays(recentRange(today())));
  const latest = createMemo(() => {
    const byMetric = new Map<string, DayValue>();
    for (const item of series()?.items ?? []) {
      const last = item.days.at(-1);
      if (last) byMetric.set(item.metricId, last);
    }
    return byMetric;
  });
  const [busy, setBusy] = createSignal(false);
  const [failure, setFailure] = createSignal('');
  const move = async (metric: Metric, index: number) => {
    if (busy()) return;
    setBusy(true);
    setFailure('');
    try {
      await moveMetric(metric.id, index);
    } catch (error) {
      setFailure(`Could not move metric: ${errorText(error)}`);
    } finally {
      setBusy(false);
    }
  };
  return (
    <Show
      when={metrics.items().length > 0}
      fallback={
        <Show when={!props.archived} fallback={<EmptyState message="No archived metrics." />}>
          <EmptyState message="No metrics yet." description="Track something over time, like sleep or resting heart rate."
            action={<A href="/metrics/create" class={buttonClass('primary')}>New metric</A>} />
        </Show>
      }
    >
      <ul class="metric-grid">
        <For each={metrics.items()}>
          {(metric, index) => (
            <MetricCard metric={metric} latest={latest().get(metric.id)} index={index()} count={metrics.items().length}
              movable={!props.archived} busy={busy()} onMove={(to) => void move(metric, to)} />
          )}
        </For>
      </ul>
      <Show when={failure()}><p class="form-error" role="alert">{failure()}</p></Show>
      <ShowMore list={metrics} label="More metrics" />
    </Show>
  );
}

/** The account's metrics as cards, in the account's order, or the archive. */
export function MetricsListPage() {
  const [params, setParams] = useSearchParams<{ archived?: string }>();
  const archived = () => params.archived === '1';
  return (
    <PageContainer>
      <PageHeader
        title="Metrics"
        actions={
          <>
            <Button variant="ghost" aria-pressed={archived()} onClick={() => setParams({ archived: archived() ? undefined : '1' })}>
              Archived
            </Button>
            <A href="/metrics/create" class={buttonClass('primary')}>New metric</A>
          </>
        }
      />
      <DataSection what="your metrics">
        <MetricCards archived={archived()} />
      </DataSection>
    </PageContainer>
  );
}
