import { A, useSearchParams } from '@solidjs/router';
import { createSignal, For, Show } from 'solid-js';
import { errorText } from '../lib/core/api/error-text';
import { createCursorList } from '../lib/core/data/cursor-list';
import { deleteQuestion } from '../lib/core/data/delete-texts';
import { ask } from '../ui/confirm/ask';
import { DataSection } from '../ui/data/DataSection';
import { ShowMore } from '../ui/data/ShowMore';
import { buttonClass, Button } from '../ui/page/Button';
import { EmptyState } from '../ui/page/EmptyState';
import { PageContainer } from '../ui/page/PageContainer';
import { PageHeader } from '../ui/page/PageHeader';
import { shortDateText } from './day-texts';
import { nextDates } from './recurrence';
import { ruleSummary } from './rule-summary';
import { KIND_LABELS } from './schedule-kinds';
import { deleteSchedule, type Schedule, scheduleList, type ScheduleStatus, updateSchedule } from './schedule-requests';
import './schedule.css';

/** "Expired": a one-off whose day has passed (unless a task still waits), or an end before today. */
export function isExpired(s: Schedule, today: string): boolean {
  if (s.endsOn && s.endsOn < today) return true;
  return s.freq === 'once' && s.startsOn < today && !(s.kind === 'task' && s.awaitingResolution);
}

function ScheduleRow(props: { schedule: Schedule; today: string; weekStartDay: number; act: (work: () => Promise<unknown>) => void; busy: boolean }) {
  const s = () => props.schedule;
  const next = () => nextDates(s(), props.today, 1, props.weekStartDay)[0];
  const detail = () => [ruleSummary(s()), KIND_LABELS[s().kind], s().subject?.name].filter(Boolean).join(', ');
  const remove = () => props.act(async () => {
    if (await ask(deleteQuestion({ kind: 'schedule', name: s().name }, { extra: 'Its done, skipped and moved days go with it.', permanent: true }))) await deleteSchedule(s().id);
  });
  return (
    <li class="schedule-row">
      <div class="schedule-row-text">
        <strong>{s().name}</strong>
        <span class="muted">{detail()}</span>
        <Show when={!s().archivedAt && next()}>
          {(day) => <span class="muted">Next: {day() === props.today ? 'today' : shortDateText(day())}</span>}
        </Show>
        <div class="row-wrap">
          <Show when={s().archivedAt}><span class="badge">Archived</span></Show>
          <Show when={!s().archivedAt && isExpired(s(), props.today)}><span class="badge">Expired</span></Show>
        </div>
      </div>
      <div class="row-wrap">
        <A class={buttonClass('secondary', 'sm')} href={`/schedule/${s().id}/edit`} aria-label={`Edit ${s().name}`}>Edit</A>
        <Button size="sm" disabled={props.busy} label={`${s().archivedAt ? 'Restore' : 'Archive'} ${s().name}`}
          onClick={() => props.act(() => updateSchedule(s().id, { archived: !s().archivedAt }))}>
          {s().archivedAt ? 'Restore' : 'Archive'}
        </Button>
        <Button size="sm" variant="danger" disabled={props.busy} label={`Delete ${s().name}`} onClick={() => remove()}>Delete</Button>
      </div>
    </li>
  );
}

function ScheduleList(props: { status: ScheduleStatus; today: string; weekStartDay: number; onError: (text: string) => void }) {
  const list = createCursorList((status: ScheduleStatus, cursor) => scheduleList(status, cursor), () => props.status);
  const [busy, setBusy] = createSignal(false);
  const act = (work: () => Promise<unknown>) => {
    if (busy()) return;
    setBusy(true);
    props.onError('');
    void work().catch((error) => props.onError(errorText(error))).finally(() => setBusy(false));
  };
  return (
    <Show when={list.items().length > 0}
      fallback={<EmptyState variant="inline" live message={props.status === 'active' ? 'Nothing planned yet.' : 'Nothing archived or expired.'} />}>
      <ul class="schedule-rows">
        <For each={list.items()}>{(s) => <ScheduleRow schedule={s} today={props.today} weekStartDay={props.weekStartDay} act={act} busy={busy()} />}</For>
      </ul>
      <ShowMore list={list} label="More schedules" />
    </Show>
  );
}

export function AllSchedulesPage(props: { today: string; weekStartDay: number }) {
  const [params, setParams] = useSearchParams<{ archived?: string }>();
  const status = (): ScheduleStatus => (params.archived === '1' ? 'past' : 'active');
  const [failure, setFailure] = createSignal('');
  return (
    <PageContainer>
      <PageHeader title="All schedules" back={{ href: '/schedule', label: 'Schedule' }}
        description={'A schedule repeats, like "every other Monday"; a task happens once.'}
        actions={<>
          <A class={buttonClass('secondary')} href="/schedule/create?kind=task&freq=once">Add task</A>
          <A class={buttonClass('primary')} href="/schedule/create">New schedule</A>
        </>} />
      <div class="row-wrap" role="group" aria-label="Which schedules">
        <Button size="sm" pressed={status() === 'active'} variant={status() === 'active' ? 'primary' : 'secondary'}
          onClick={() => setParams({ archived: undefined })}>Active</Button>
        <Button size="sm" pressed={status() === 'past'} variant={status() === 'past' ? 'primary' : 'secondary'}
          onClick={() => setParams({ archived: '1' })}>Archived or ended</Button>
      </div>
      <Show when={failure()}><p class="form-error" role="alert">{failure()}</p></Show>
      <DataSection what="your schedules">
        <ScheduleList status={status()} today={props.today} weekStartDay={props.weekStartDay} onError={setFailure} />
      </DataSection>
    </PageContainer>
  );
}
