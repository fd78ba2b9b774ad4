import { For, Show } from 'solid-js';
import { type CalendarEvent, durationText, timeRangeText } from './calendar-events';
import { freeGaps, spanText } from './day-guidance';
import { DEFAULT_MINUTES } from './schedule-kinds';
import { relativeDayName } from './day-texts';

export type DayEvents = { day: Temporal.PlainDate; events: CalendarEvent[] };

const FREE_MINIMUM = 60;

function EventButton(props: { event: CalendarEvent; onOpen: (event: CalendarEvent) => void; compact?: boolean; flagged?: boolean }) {
  const o = () => props.event.occurrence;
  return (
    <button type="button" class="calendar-event" classList={{ done: o().done, skipped: o().skipped, timed: !props.event.allDay, compact: props.compact, flagged: props.flagged }}
      onClick={() => props.onOpen(props.event)}>
      <span class="calendar-event-time">{props.event.allDay ? 'Any time' : timeRangeText(props.event)}</span>
      <span class="calendar-event-title">{props.event.title}</span>
      <Show when={o().done}><span class="visually-hidden">, done</span></Show>
      <Show when={o().skipped}><span class="visually-hidden">, skipped</span></Show>
      <Show when={props.event.carried}><span class="visually-hidden">, carried over</span></Show>
      <Show when={props.flagged}><span class="calendar-event-flag">Overlaps</span></Show>
    </button>
  );
}

type ListEntry = { kind: 'event'; event: CalendarEvent; start: number } | { kind: 'free'; text: string; start: number };

/**
 * One day's events as a list under its heading ("Today, Wednesday, March 4"):
 * all-day plans first, then timed ones with the free stretches of an hour or
 * more between them (today and later), then where untimed plans fit.
 */
export function DayList(props: { day: DayEvents; today: Temporal.PlainDate; now?: Temporal.ZonedDateTime; flagged?: Set<string>;
  onOpen: (event: CalendarEvent) => void }) {
  const heading = () => {
    const name = relativeDayName(props.day.day, props.today);
    const date = props.day.day.toLocaleString('en-US', { weekday: 'long', month: 'long', day: 'numeric' });
    return name ? `${name}, ${date}` : date;
  };
  const upcoming = () => props.now !== undefined && Temporal.PlainDate.compare(props.day.day, props.today) >= 0;
  const entries = (): ListEntry[] => {
    const allDay = props.day.events.filter((e) => e.allDay).map((event): ListEntry => ({ kind: 'event', event, start: -1 }));
    const timed = props.day.events.filter((e) => !e.allDay).map((event): ListEntry => ({ kind: 'event', event, start: event.start.hour * 60 + event.start.minute }));
    const gaps = upcoming()
      ? freeGaps(props.day.day.toString(), props.day.events, props.now!, FREE_MINIMUM)
          .map((gap): ListEntry => ({ kind: 'free', text: `Free ${spanText(gap)}, ${durationText(gap.end - gap.start)}`, start: gap.start }))
      : [];
    return [...allDay, ...[...timed, ...gaps].sort((a, b) => a.start - b.start)];
  };
  const fits = () => {
    if (!upcoming()) return [];
    return props.day.events.filter((e) => e.allDay && !e.occurrence.done && !e.occurrence.skipped).map((event) => {
      const gap = freeGaps(props.day.day.toString(), props.day.events, props.now!, DEFAULT_MINUTES[event.occurrence.kind])[0];
      return { event, text: gap ? spanText({ start: gap.start, end: gap.start + DEFAULT_MINUTES[event.occurrence.kind] }) : 'No free time left' };
    });
  };
  return (
    <section class="day-list" classList={{ today: props.day.day.equals(props.today) }} aria-label={heading()}>
      <h3 class="day-list-heading">{heading()}</h3>
      <Show when={props.day.events.length > 0} fallback={<p class="muted day-list-empty">Nothing planned.</p>}>
        <ul class="day-list-events">
          <For each={entries()}>
            {(entry) => (
              <li>
                {entry.kind === 'event'
                  ? <EventButton event={entry.event} onOpen={props.onOpen} flagged={props.flagged?.has(entry.event.id)} />
                  : <span class="free-gap">{entry.text}</span>}
              </li>
            )}
          </For>
        </ul>
      </Show>
      <Show when={fits().length > 0}>
        <div class="fit-in">
          <h4>When to fit it in</h4>
          <ul>
            <For each={fits()}>{(fit) => <li>{fit.event.title}: {fit.text}</li>}</For>
          </ul>
        </div>
      </Show>
    </section>
  );
}

/** Days as a grid of cells (month and four-week views), each with its first few events. */
export function DayGrid(props: {
  days: DayEvents[];
  today: Temporal.PlainDate;
  month?: number;
  perCell: number;
  selected?: string;
  onOpen: (event: CalendarEvent) => void;
  onPick: (day: Temporal.PlainDate) => void;
}) {
  return (
    <ol class="day-grid">
      <For each={props.days}>
        {(cell) => {
          const shown = () => cell.events.slice(0, props.perCell);
          const more = () => cell.events.length - shown().length;
          return (
            <li class="day-cell" classList={{ today: cell.day.equals(props.today), outside: props.month !== undefined && cell.day.month !== props.month,
              selected: props.selected === cell.day.toString() }}>
              <button type="button" class="day-cell-date btn-plain" onClick={() => props.onPick(cell.day)}
                aria-label={cell.day.toLocaleString('en-US', { weekday: 'long', month: 'long', day: 'numeric' })}>
                {cell.day.day}
              </button>
              <For each={shown()}>{(event) => <EventButton event={event} onOpen={props.onOpen} compact />}</For>
              <Show when={more() > 0}>
                <button type="button" class="btn-plain day-cell-more" onClick={() => props.onPick(cell.day)}>+{more()} more</button>
              </Show>
            </li>
          );
        }}
      </For>
    </ol>
  );
}

/** Months as small grids of days, marked where something is planned (quarter and year views). */
export function MonthGrids(props: { months: Temporal.PlainYearMonth[]; counts: Map<string, number>; today: Temporal.PlainDate; selected?: string;
  onPick: (day: Temporal.PlainDate) => void; weekStartDay: number }) {
  return (
    <div class="month-grids">
      <For each={props.months}>
        {(month) => {
          const first = month.toPlainDate({ day: 1 });
          const lead = (first.dayOfWeek - props.weekStartDay + 7) % 7;
          const days = Array.from({ length: month.daysInMonth }, (_, i) => first.add({ days: i }));
          return (
            <section class="month-grid" aria-label={first.toLocaleString('en-US', { month: 'long', year: 'numeric' })}>
              <h3>{first.toLocaleString('en-US', { month: 'long' })}</h3>
              <ol class="month-grid-days">
                <For each={Array.from({ length: lead })}>{() => <li aria-hidden="true" />}</For>
                <For each={days}>
                  {(day) => {
                    const count = () => props.counts.get(day.toString()) ?? 0;
                    return (
                      <li>
                        <button type="button" class="btn-plain month-grid-day"
                          classList={{ busy: count() > 0, today: day.equals(props.today), selected: props.selected === day.toString() }}
                          aria-label={`${day.toLocaleString('en-US', { month: 'long', day: 'numeric' })}${count() ? `, ${count()} planned` : ''}`}
                          onClick={() => props.onPick(day)}>
                          {day.day}
                        </button>
                      </li>
                    );
                  }}
                </For>
              </ol>
            </section>
          );
        }}
      </For>
    </div>
  );
}
