import { createAsync } from '@solidjs/router';
import { For, Show, Suspense } from 'solid-js';
import { twelveHourTime } from './rule-summary';
import { todayRead } from './schedule-requests';
import './schedule.css';

const SHOWN = 4;

/** Today's plans on the dashboard's schedule tile, with tasks still waiting from earlier days. */
export default function TodayTile() {
  const today = createAsync(() => todayRead().catch(() => undefined));
  const open = () => (today()?.occurrences ?? []).filter((o) => !o.skipped);
  return (
    <Suspense>
      <Show when={today()}>
        <Show when={open().length > 0} fallback={<span class="tile-description">Nothing planned today.</span>}>
          <ul class="today-tile-list" aria-label="Today">
            <For each={open().slice(0, SHOWN)}>
              {(o) => (
                <li classList={{ done: o.done }}>
                  {o.date < today()!.date ? 'Waiting' : o.timeOfDay ? twelveHourTime(o.timeOfDay) : 'Any time'} · {o.name}
                  <Show when={o.done}><span class="visually-hidden"> (done)</span></Show>
                </li>
              )}
            </For>
            <Show when={open().length > SHOWN}><li class="muted">+{open().length - SHOWN} more</li></Show>
          </ul>
        </Show>
      </Show>
    </Suspense>
  );
}
