import { A, createAsync, useSearchParams } from '@solidjs/router';
import { createSignal, For, Show } from 'solid-js';
import { errorText } from '../lib/core/api/error-text';
import { createCursorList } from '../lib/core/data/cursor-list';
import { deleteQuestion } from '../lib/core/data/delete-texts';
import { mediumDate, momentText, timeZoneOf } from '../lib/core/time/account-time';
import { signedInAccount } from '../main/session/signed-in-account';
import { ask } from '../ui/confirm/ask';
import { DataSection } from '../ui/data/DataSection';
import { ShowMore } from '../ui/data/ShowMore';
import { Field } from '../ui/form/Field';
import { Button, buttonClass } from '../ui/page/Button';
import { EmptyState } from '../ui/page/EmptyState';
import { NotFoundPage } from '../ui/page/NotFoundPage';
import { PageContainer } from '../ui/page/PageContainer';
import { PageHeader } from '../ui/page/PageHeader';
import { deleteEntry, entryPage, metricById, type EntryFilter } from './metric-requests';
import { formatValue, type Metric, type MetricLog } from './metric-values';
import './metrics.css';

type HistoryParams = { from?: string; to?: string; order?: string };

/** The address's filter as instants: `from` at 00:00 of its date, `to` at 00:00 of the day after, in the zone. */
export function entryFilter(params: HistoryParams, zone: string): EntryFilter {
  const startOf = (date: string) => Temporal.PlainDate.from(date).toZonedDateTime({ timeZone: zone }).toInstant().toString();
  const valid = (date?: string) => (date && /^\d{4}-\d{2}-\d{2}$/.test(date) ? date : undefined);
  const from = valid(params.from);
  const to = valid(params.to);
  return {
    ...(from ? { from: startOf(from) } : {}),
    ...(to ? { to: startOf(Temporal.PlainDate.from(to).add({ days: 1 }).toString()) } : {}),
    ...(params.order === 'asc' ? { order: 'asc' as const } : {}),
  };
}

/** "from May 1, 2026 to May 5, 2026", "since …" or "until …". */
export function rangeText(params: HistoryParams): string {
  const from = params.from ? mediumDate(params.from) : undefined;
  const to = params.to ? mediumDate(params.to) : undefined;
  if (from && to) return `from ${from} to ${to}`;
  return from ? `since ${from}` : to ? `until ${to}` : 'yet';
}

function Filters(props: { params: HistoryParams; apply: (params: HistoryParams) => void }) {
  const [from, setFrom] = createSignal(props.params.from ?? '');
  const [to, setTo] = createSignal(props.params.to ?? '');
  const [order, setOrder] = createSignal(props.params.order === 'asc' ? 'asc' : 'desc');
  return (
    <form class="row-wrap history-filters" aria-label="Filters"
      onSubmit={(event) => { event.preventDefault(); props.apply({ from: from() || undefined, to: to() || undefined, order: order() === 'asc' ? 'asc' : undefined }); }}>
      <Field label="From">{(control) => <input {...control} class="input" type="date" value={from()} onInput={(e) => setFrom(e.currentTarget.value)} />}</Field>
      <Field label="To">{(control) => <input {...control} class="input" type="date" value={to()} onInput={(e) => setTo(e.currentTarget.value)} />}</Field>
      <Field label="Order">
        {(control) => (
          <select {...control} class="input" value={order()} onChange={(e) => setOrder(e.currentTarget.value)}>
            <option value="desc">Newest first</option>
            <option value="asc">Oldest first</option>
          </select>
        )}
      </Field>
      <Button type="submit">Apply</Button>
      <Button variant="ghost" onClick={() => { setFrom(''); setTo(''); setOrder('desc'); props.apply({}); }}>Clear</Button>
    </form>
  );
}

function Entries(props: { metric: Metric; filter: EntryFilter; zone: string; ranged: boolean; rangeText: string; clear: () => void }) {
  const entries = createCursorList(
    (filter: EntryFilter, cursor) => entryPage(props.metric.id, filter, cursor),
    () => props.filter,
  );
  const [failure, setFailure] = createSignal('');
  const remove = async (entry: MetricLog) => {
    const moment = momentText(entry.occurredAt, props.zone);
    const body = `${formatValue(entry.value, props.metric.unit)}, logged ${moment}.`;
    if (!(await ask(deleteQuestion({ kind: 'entry' }, { extra: body, permanent: true })))) return;
    setFailure('');
    try {
      await deleteEntry(props.metric.id, entry.id);
    } catch (error) {
      setFailure(errorText(error));
    }
  };
  return (
    <Show
      when={entries.items().length > 0}
      fallback={
        <Show when={props.ranged} fallback={<EmptyState message="Nothing logged yet." />}>
          <EmptyState message={`No entries ${props.rangeText}.`} action={<Button onClick={props.clear}>Show all entries</Button>} />
        </Show>
      }
    >
      <ul class="entry-list">
        <For each={entries.items()}>
          {(entry) => {
            const moment = () => momentText(entry.occurredAt, props.zone);
            return (
              <li class="entry-row">
                <div>
                  <span>{moment()}</span>
                  <Show when={entry.note}><p class="muted">{entry.note}</p></Show>
                </div>
                <strong>{formatValue(entry.value, props.metric.unit)}</strong>
                <div class="row-wrap">
                  <A href={`/metrics/${props.metric.id}/logs/${entry.id}/edit`} class={buttonClass('ghost', 'sm')}
                    aria-label={`Edit entry from ${moment()}`}>Edit</A>
                  <Button size="sm" variant="ghost" onClick={() => void remove(entry)} aria-label={`Delete entry from ${moment()}`}>Delete</Button>
                </div>
              </li>
            );
          }}
        </For>
      </ul>
      <ShowMore list={entries} label="More entries" />
      <Show when={failure()}><p class="form-error" role="alert">{failure()}</p></Show>
    </Show>
  );
}

/** A metric's entries by time, with a date range and order kept in the address. */
export function MetricHistoryPage(props: { metricId: string }) {
  const metric = createAsync(() => metricById(props.metricId));
  const account = createAsync(() => signedInAccount());
  const [params, setParams] = useSearchParams<HistoryParams>();
  const zone = () => timeZoneOf(account());
  const apply = (next: HistoryParams) => setParams({ from: next.from, to: next.to, order: next.order }, { replace: true });
  return (
    <DataSection what="this metric">
      <Show when={metric()} fallback={<NotFoundPage title="Metric not found" message="This metric no longer exists." backHref="/metrics" backLabel="Metrics" />}>
        {(found) => (
          <PageContainer>
            <PageHeader title="History" back={{ href: `/metrics/${found().id}`, label: found().name }} />
            <Filters params={{ ...params }} apply={apply} />
            <DataSection what="the entries">
              <Entries metric={found()} filter={entryFilter(params, zone())} zone={zone()}
                ranged={Boolean(params.from || params.to)} rangeText={rangeText(params)} clear={() => apply({ order: params.order })} />
            </DataSection>
          </PageContainer>
        )}
      </Show>
    </DataSection>
  );
}
