import { A, createAsync, useSearchParams } from '@solidjs/router';
import { createMemo, createSignal, For, Match, onCleanup, Show, Switch } from 'solid-js';
import { timeZoneOf, weekStartOf } from '../lib/core/time/account-time';
import { shownSettings, signedInAccount } from '../main/session/signed-in-account';
import { DataSection } from '../ui/data/DataSection';
import { buttonClass, Button } from '../ui/page/Button';
import { PageContainer } from '../ui/page/PageContainer';
import { PageHeader } from '../ui/page/PageHeader';
import { type CalendarEvent, compareEvents, eventOf } from './calendar-events';
import { hiddenSources, PLANS_SOURCE } from './calendar-sources';
import { type CalendarView, daysOf, isView, rangeChunks, stepAnchor, VIEWS, viewHeading, viewRange } from './calendar-views';
import { DayGrid, type DayEvents, DayList, MonthGrids } from './CalendarDays';
import { dayGuidance } from './day-guidance';
import { EventDetails } from './EventDetails';
import { GuidancePanel } from './GuidancePanel';
import { occurrencesRead, todayRead } from './schedule-requests';
import { SourcesPanel } from './SourcesPanel';
import './schedule.css';

const NOW_REFRESH_MS = 60_000;

function parseDate(text: string | undefined): Temporal.PlainDate | undefined {
  if (!text || !/^\d{4}-\d{2}-\d{2}$/.test(text)) return undefined;
  try {
    return Temporal.PlainDate.from(text, { overflow: 'reject' });
  } catch {
    return undefined;
  }
}

/** Where "Add task" and "New schedule" go: a task prefill, with the viewed day when it is later than today. */
export function createLink(kind: 'task' | null, viewed: Temporal.PlainDate, today: Temporal.PlainDate): string {
  const query = new URLSearchParams(kind ? { kind, freq: 'once' } : {});
  if (Temporal.PlainDate.compare(viewed, today) > 0) query.set('startsOn', viewed.toString());
  const text = query.toString();
  return `/schedule/create${text ? `?${text}` : ''}`;
}

function Calendar(props: { view: CalendarView; anchor: Temporal.PlainDate; today: Temporal.PlainDate; now: Temporal.ZonedDateTime; timeZone: string; weekStartDay: number;
  onAnchor: (date: Temporal.PlainDate, view?: CalendarView) => void }) {
  const range = () => viewRange(props.view, props.anchor, props.weekStartDay);
  const containsToday = () =>
    Temporal.PlainDate.compare(range().start, props.today) <= 0 && Temporal.PlainDate.compare(props.today, range().end) <= 0;
  const occurrences = createAsync(() => Promise.all(rangeChunks(range()).map((c) => occurrencesRead(c.from, c.to))).then((parts) => parts.flat()));
  const today = createAsync(() => (containsToday() ? todayRead() : Promise.resolve(undefined)));
  const [openId, setOpenId] = createSignal<string>();
  const [picked, setPicked] = createSignal<string>();

  const events = createMemo<CalendarEvent[]>(() => {
    if (hiddenSources().includes(PLANS_SOURCE.id)) return [];
    const list = (occurrences() ?? []).map((o) => eventOf(o, props.timeZone));
    const todayText = props.today.toString();
    for (const o of today()?.occurrences ?? []) if (o.date < todayText) list.push(eventOf(o, props.timeZone, todayText));
    return list.sort(compareEvents);
  });
  const byDay = createMemo(() => {
    const map = new Map<string, CalendarEvent[]>();
    for (const event of events()) map.set(event.date, [...(map.get(event.date) ?? []), event]);
    return map;
  });
  const days = (): DayEvents[] => daysOf(range()).map((day) => ({ day, events: byDay().get(day.toString()) ?? [] }));
  const counts = () => new Map([...byDay()].map(([day, list]) => [day, list.length]));
  const openEvent = () => events().find((e) => e.id === openId());
  const guidance = createMemo(() => dayGuidance(events().filter((e) => e.date >= props.today.toString()), props.now));
  const flagged = createMemo(() => new Set(guidance().flatMap((item) => (item.kind === 'overlap' ? item.eventIds : []))));
  const pickedDay = (): DayEvents | undefined => {
    const day = parseDate(picked());
    return day ? { day, events: byDay().get(day.toString()) ?? [] } : undefined;
  };
  const months = () => {
    const first = Temporal.PlainYearMonth.from({ year: range().start.year, month: range().start.month });
    const count = props.view === 'year' ? 12 : 3;
    return Array.from({ length: count }, (_, i) => first.add({ months: i }));
  };
  const open = (event: CalendarEvent) => setOpenId(event.id);
  const picker = (day: Temporal.PlainDate) => setPicked(day.toString());
  const pickedPanel = () => (
    <Show when={pickedDay()}>
      {(day) => (
        <div class="picked-day">
          <DayList day={day()} today={props.today} now={props.now} flagged={flagged()} onOpen={open} />
          <Button size="sm" onClick={() => props.onAnchor(day().day, 'day')}>Open day</Button>
        </div>
      )}
    </Show>
  );

  return (
    <>
      <Switch>
        <Match when={props.view === 'day' || props.view === 'week'}>
          <div class="week-columns" classList={{ single: props.view === 'day' }}>
            <For each={days()}>{(day) => <DayList day={day} today={props.today} now={props.now} flagged={flagged()} onOpen={open} />}</For>
          </div>
        </Match>
        <Match when={props.view === 'agenda'}>
          <Show when={days().some((d) => d.events.length > 0)} fallback={<p class="muted">Nothing planned in these 30 days.</p>}>
            <div class="agenda">
              <For each={days().filter((d) => d.events.length > 0)}>{(day) => <DayList day={day} today={props.today} now={props.now} flagged={flagged()} onOpen={open} />}</For>
            </div>
          </Show>
        </Match>
        <Match when={props.view === 'month' || props.view === 'four-weeks'}>
          <div class="grid-with-day">
            <DayGrid days={days()} today={props.today} month={props.view === 'month' ? props.anchor.month : undefined}
              perCell={props.view === 'month' ? 3 : 5} selected={picked()} onOpen={open} onPick={picker} />
            {pickedPanel()}
          </div>
        </Match>
        <Match when={props.view === 'quarter' || props.view === 'year'}>
          <div class="grid-with-day">
            <MonthGrids months={months()} counts={counts()} today={props.today} selected={picked()} onPick={picker} weekStartDay={props.weekStartDay} />
            {pickedPanel()}
          </div>
        </Match>
      </Switch>
      <GuidancePanel items={guidance()} events={events()} over={Temporal.PlainDate.compare(range().end, props.today) < 0}
        dayView={props.view === 'day'} rangeEnd={range().end.toString()} />
      <EventDetails event={openEvent()} onClose={() => setOpenId(undefined)} />
    </>
  );
}

/** The schedule: the calendar in its views, with the sources beside it. */
export function SchedulePage() {
  const account = createAsync(() => signedInAccount());
  const [params, setParams] = useSearchParams<{ view?: string; date?: string }>();
  const timeZone = () => timeZoneOf(account());
  const weekStartDay = () => weekStartOf(account());
  const [now, setNow] = createSignal(Temporal.Now.instant());
  const timer = setInterval(() => setNow(Temporal.Now.instant()), NOW_REFRESH_MS);
  onCleanup(() => clearInterval(timer));
  const today = () => now().toZonedDateTimeISO(timeZone()).toPlainDate();
  const defaultView = (): CalendarView => {
    const setting = (shownSettings(account()).schedule as { defaultView?: string } | undefined)?.defaultView;
    return setting === 'today' ? 'day' : 'week';
  };
  const view = (): CalendarView => (isView(params.view) ? params.view : defaultView());
  const anchor = () => parseDate(params.date) ?? today();
  const range = () => viewRange(view(), anchor(), weekStartDay());
  const heading = () => viewHeading(view(), anchor(), range());
  const go = (date: Temporal.PlainDate | undefined, nextView: CalendarView = view()) =>
    setParams({ view: nextView, date: date && !date.equals(today()) ? date.toString() : undefined });

  return (
    <PageContainer>
      <PageHeader
        title="Schedule"
        description="Recurring plans and your week."
        actions={
          <>
            <A class={buttonClass('secondary')} href="/schedule/all">All schedules</A>
            <A class={buttonClass('secondary')} href={createLink('task', anchor(), today())}>Add task</A>
            <A class={buttonClass('primary')} href={createLink(null, anchor(), today())}>New schedule</A>
          </>
        }
      />
      <div class="calendar-toolbar">
        <div class="row-wrap">
          <Button label="Previous" onClick={() => go(stepAnchor(view(), anchor(), -1))}>←</Button>
          <Button onClick={() => go(undefined)}>Today</Button>
          <Button label="Next" onClick={() => go(stepAnchor(view(), anchor(), 1))}>→</Button>
          <h2 class="calendar-heading">
            {heading().title}
            <Show when={heading().subtitle}><span class="calendar-subtitle"> {heading().subtitle}</span></Show>
          </h2>
        </div>
        <div class="row-wrap view-switch" role="group" aria-label="View">
          <For each={VIEWS}>
            {(entry) => (
              <Button size="sm" variant={view() === entry.view ? 'primary' : 'secondary'} pressed={view() === entry.view}
                onClick={() => go(anchor(), entry.view)}>
                {entry.label}
              </Button>
            )}
          </For>
        </div>
      </div>
      <div class="schedule-body">
        <div class="schedule-calendar">
          <DataSection what="your plans">
            <Calendar view={view()} anchor={anchor()} today={today()} now={now().toZonedDateTimeISO(timeZone())} timeZone={timeZone()} weekStartDay={weekStartDay()}
              onAnchor={(date, nextView) => go(date, nextView)} />
          </DataSection>
        </div>
        <SourcesPanel />
      </div>
    </PageContainer>
  );
}
