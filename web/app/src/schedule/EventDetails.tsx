import { Dialog } from '@kobalte/core/dialog';
import { A } from '@solidjs/router';
import { createSignal, Show } from 'solid-js';
import { errorText } from '../lib/core/api/error-text';
import { buttonClass, Button } from '../ui/page/Button';
import { createFocusReturn } from '../ui/page/focus-return';
import { type CalendarEvent, durationText, timeRangeText } from './calendar-events';
import { longDateText } from './day-texts';
import { occurrenceLink } from './schedule-kinds';
import { moveBack, setDone, setSkipped } from './schedule-requests';

/** The side sheet of one event: what it is, and done, skip, move and change. */
export function EventDetails(props: { event: CalendarEvent | undefined; onClose: () => void }) {
  const focusReturn = createFocusReturn();
  const [busy, setBusy] = createSignal(false);
  const [failure, setFailure] = createSignal('');
  const act = async (work: () => Promise<unknown>) => {
    if (busy()) return;
    setBusy(true);
    setFailure('');
    try {
      await work();
    } catch (error) {
      setFailure(errorText(error));
    } finally {
      setBusy(false);
    }
  };
  return (
    <Dialog open={props.event !== undefined} onOpenChange={(open) => !open && props.onClose()}>
      <Dialog.Portal>
        <Dialog.Overlay class="dialog-overlay" />
        <div class="sheet-positioner">
          <Dialog.Content class="dialog sheet" {...focusReturn}>
            <Show when={props.event}>
              {(event) => {
                const o = () => event().occurrence;
                const once = () => o().freq === 'once';
                const minutes = () => Math.round(event().start.until(event().end).total('minutes'));
                const base = () => `/schedule/${o().scheduleId}`;
                return (
                  <>
                    <Dialog.Title class="dialog-title">{event().title}</Dialog.Title>
                    <p class="sheet-line">{longDateText(event().date)}</p>
                    <p class="sheet-line muted">
                      {event().allDay ? 'Any time' : `${timeRangeText(event())}, ${durationText(minutes())}`}
                      {once() ? '' : ', repeats'}
                    </p>
                    <div class="row-wrap">
                      <Show when={o().done}><span class="badge">Done</span></Show>
                      <Show when={o().skipped}><span class="badge">Skipped</span></Show>
                    </div>
                    <Show when={event().carried}>
                      <p class="sheet-line">Planned for {longDateText(o().originalDate)} and not done yet. It stays on today until you check it off or skip it.</p>
                    </Show>
                    <p class="sheet-line">
                      {event().kindLabel}{o().subject ? `: ${o().subject!.name}` : ''}{event().allDay ? ', any time that day' : ''}
                    </p>
                    <div class="row-wrap">
                      <Show
                        when={o().kind === 'task'}
                        fallback={<Show when={!o().done && !o().skipped}><A class={buttonClass('primary')} href={occurrenceLink(o())}>{event().kindLabel}</A></Show>}
                      >
                        <Button variant="primary" disabled={busy()}
                          onClick={() => void act(() => setDone(o().scheduleId, o().originalDate, !o().done))}>
                          {o().done ? 'Mark not done' : 'Mark done'}
                        </Button>
                      </Show>
                      <Show when={!o().done}>
                        <Button disabled={busy()} onClick={() => void act(() => setSkipped(o().scheduleId, o().originalDate, !o().skipped))}>
                          {o().skipped ? 'Unskip' : 'Skip'}
                        </Button>
                      </Show>
                    </div>
                    <Show when={o().moved}>
                      <div class="row-wrap">
                        <span>Moved from {o().originalDate === o().date ? 'its usual time' : longDateText(o().originalDate)}.</span>
                        <Button size="sm" disabled={busy()} onClick={() => void act(() => moveBack(o().scheduleId, o().originalDate))}>Move back</Button>
                      </div>
                    </Show>
                    <section class="sheet-section" aria-label="Change">
                      <h3>Change</h3>
                      <div class="row-wrap">
                        <A class={buttonClass('secondary', 'sm')}
                          href={`${base()}/move?${new URLSearchParams({ date: o().originalDate, ...(o().date !== o().originalDate ? { to: o().date } : {}), ...(o().timeOfDay ? { time: o().timeOfDay! } : {}) })}`}>
                          {once() ? 'Move' : 'Only this one'}
                        </A>
                        <Show when={!once()}>
                          <A class={buttonClass('secondary', 'sm')} href={`${base()}/edit?${new URLSearchParams({ from: o().originalDate })}`}>This and following</A>
                        </Show>
                        <A class={buttonClass('secondary', 'sm')} href={`${base()}/edit`}>{once() ? 'Edit' : 'All of them'}</A>
                      </div>
                    </section>
                    <Show when={failure()}><p class="form-error" role="alert">{failure()}</p></Show>
                    <div class="dialog-actions"><Dialog.CloseButton class="btn btn-secondary btn-md" aria-label="Close">Close</Dialog.CloseButton></div>
                  </>
                );
              }}
            </Show>
          </Dialog.Content>
        </div>
      </Dialog.Portal>
    </Dialog>
  );
}

