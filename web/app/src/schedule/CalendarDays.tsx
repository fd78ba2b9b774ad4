import { Temporal } from 'temporal-polyfill';
import { For, Show } from 'solid-js';
import { type CalendarEvent, timeRangeText } from './calendar-events';
import { relativeDayName } from './day-texts';

export type DayEvents = { day: Temporal.PlainDate; events: CalendarEvent[] };

function EventButton(props: { event: CalendarEvent; onOpen: (event: CalendarEvent) => void; compact?: boolean }) {
  const o = () => props.event.occurrence;
  return (
    <button type="button" class="calendar-event" classList={{ done: o().done, skipped: o().skipped, timed: !props.event.allDay, compact: props.compact }}
      onClick={() => props.onOpen(props.event)}>
      <span class="calendar-event-time">{props.event.allDay ? 'Any time' : timeRangeText(props.event)}</span>
      <span class="calendar-event-title">{props.event.title}</span>
      <Show when={o().done}><span class="visually-hidden">, done</span></Show>
      <Show when={o().skipped}><span class="visually-hidden">, skipped</span></Show>
      <Show when={props.event.carried}><span class="visually-hidden">, carried over</span></Show>
    </button>
  );
}

/** One day's events as a list under its heading ("Today, Wednesday, March 4"). */
export function DayList(props: { day: DayEvents; today: Temporal.PlainDate; onOpen: (event: CalendarEvent) => void; headingLevel?: 2 | 3 }) {
  const heading = () => {
    const name = relativeDayName(props.day.day, props.today);
    const date = props.day.day.toLocaleString('en-US', { weekday: 'long', month: 'long', day: 'numeric' });
    return name ? `${name}, ${date}` : date;
  };
  return (
    <section class="day-list" classList={{ today: props.day.day.equals(props.today) }} aria-label={heading()}>
      <h3 class="day-list-heading">{heading()}</h3>
      <Show when={props.day.events.length > 0} fallback={<p class="muted day-list-empty">Nothing planned.</p>}>
        <ul class="day-list-events">
          <For each={props.day.events}>{(event) => <li><EventButton event={event} onOpen={props.onOpen} /></li>}</For>
        </ul>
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
