import { For, Show, createSignal } from 'solid-js';
import { errorText } from '../lib/core/api/error-text';
import { Button } from '../ui/page/Button';
import type { CalendarEvent } from './calendar-events';
import { type GuidanceItem, spanText, type Suggestion } from './day-guidance';
import { longDateText, shortDateText } from './day-texts';
import { moveOccurrence } from './schedule-requests';

function SuggestionRow(props: { suggestion: Suggestion; event: CalendarEvent | undefined }) {
  const [moving, setMoving] = createSignal(false);
  const [failure, setFailure] = createSignal('');
  const move = async () => {
    const o = props.event?.occurrence;
    if (!o || moving()) return;
    setMoving(true);
    setFailure('');
    try {
      await moveOccurrence(o.scheduleId, o.originalDate, props.suggestion.date, clockTime(props.suggestion.start));
    } catch (error) {
      setFailure(errorText(error));
    } finally {
      setMoving(false);
    }
  };
  return (
    <li class="guidance-suggestion">
      <span>{props.suggestion.label}</span>
      <Button size="sm" disabled={moving() || !props.event} onClick={() => void move()}>
        {moving() ? 'Moving…' : props.event?.occurrence.freq === 'once' ? 'Move it' : 'Move this one'}
      </Button>
      <Show when={failure()}><span class="form-error" role="alert">{failure()}</span></Show>
    </li>
  );
}

function clockTime(minutes: number): string {
  return `${String(Math.floor(minutes / 60)).padStart(2, '0')}:${String(minutes % 60).padStart(2, '0')}`;
}

/** Overlapping plans and full days, grouped by day, each with its way out. */
export function GuidancePanel(props: { items: GuidanceItem[]; events: CalendarEvent[]; over: boolean; dayView: boolean; rangeEnd: string }) {
  const days = () => [...new Set(props.items.map((i) => i.date))];
  const badge = () => props.items.filter((i) => i.severity !== 'low').length;
  const empty = () => props.over
    ? 'Past days are not checked for conflicts.'
    : `Nothing clashes ${props.dayView ? 'on this day' : `between now and ${shortDateText(props.rangeEnd)}`}. When two things land at the same time, or a day fills up, it shows here with a way out.`;
  return (
    <section class="guidance" aria-labelledby="guidance-heading">
      <h2 id="guidance-heading" class="sources-heading">Guidance <Show when={badge() > 0}><span class="badge">{badge()}</span></Show></h2>
      <Show when={props.items.length > 0} fallback={<p class="muted">{empty()}</p>}>
        <For each={days()}>
          {(day) => (
            <div class="guidance-day">
              <h3>{longDateText(day)}</h3>
              <ul class="guidance-items">
                <For each={props.items.filter((i) => i.date === day)}>
                  {(item) => (
                    <li class="guidance-item">
                      <strong>{item.title}</strong>
                      <span class="muted">{item.detail}</span>
                      <Show when={item.keepFree}>{(free) => <span>Keep {spanText(free())} free</span>}</Show>
                      <ul class="guidance-suggestions">
                        <For each={item.suggestions}>
                          {(s) => <SuggestionRow suggestion={s} event={props.events.find((e) => e.id === s.eventId)} />}
                        </For>
                      </ul>
                    </li>
                  )}
                </For>
              </ul>
            </div>
          )}
        </For>
      </Show>
    </section>
  );
}

