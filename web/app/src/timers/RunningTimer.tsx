import { createEffect, createSignal, For, onCleanup, Show } from 'solid-js';
import { errorText } from '../lib/core/api/error-text';
import { ask } from '../ui/confirm/ask';
import { usePageTitle } from '../ui/layout/page-title';
import { Button } from '../ui/page/Button';
import { spokenDuration } from '../lib/core/text/spoken-duration';
import { clockText } from './duration-text';
import { finishSaves, finishTimer } from './finish-timer';
import { LinkForm } from './LinkForm';
import { targetName, timerHeading } from './timer-texts';
import { act, clearTimer, tick } from './timer-store';
import { addTime, focusSeconds, pause, progress, resume, shownSeconds, skip, type TimerState } from './timer-state';

/** The running timer: heading, clock, progress, the Pomodoro dots and the actions. */
export function RunningTimer(props: { state: TimerState }) {
  const [now, setNow] = createSignal(Date.now());
  const every = setInterval(() => setNow(Date.now()), 250);
  const onShown = () => {
    tick();
    setNow(Date.now());
  };
  document.addEventListener('visibilitychange', onShown);
  window.addEventListener('focus', onShown);
  onCleanup(() => {
    clearInterval(every);
    document.removeEventListener('visibilitychange', onShown);
    window.removeEventListener('focus', onShown);
  });
  const [linking, setLinking] = createSignal(false);
  const [saving, setSaving] = createSignal(false);
  const [failure, setFailure] = createSignal('');
  const finish = async () => {
    setSaving(true);
    setFailure('');
    try {
      await finishTimer(props.state);
    } catch (error) {
      setFailure(errorText(error));
    } finally {
      setSaving(false);
    }
  };

  const heading = () => timerHeading(props.state);
  const seconds = () => shownSeconds(props.state, now());
  const clock = () => clockText(seconds());
  const shownProgress = () => progress(props.state, now());
  const focus = () => focusSeconds(props.state, now());
  createEffect(() => usePageTitle(() => `${clock()} · ${heading()}`));

  const finishedDots = () => props.state.round - (props.state.phase === 'focus' ? 1 : 0);
  const discard = async () => {
    const yes = await ask({ title: 'Discard this session?', body: 'Throw away this session without saving it?', confirm: 'Yes, discard', cancel: 'Keep', danger: true });
    if (yes) clearTimer();
  };

  return (
    <section class="running-timer" aria-label="Running timer">
      <h2 class="timer-heading">{heading()}</h2>
      <Show when={props.state.target}>{(target) => <p class="muted timer-link">{targetName(target())}</p>}</Show>
      <p class="timer-clock" role="timer" aria-label={`${spokenDuration(seconds())} ${props.state.length === null ? 'elapsed' : 'left'}`}>{clock()}</p>
      <Show when={shownProgress() !== null}>
        <div class="timer-progress" role="progressbar" aria-valuemin="0" aria-valuemax="100"
          aria-valuenow={((shownProgress() ?? 0) * 100).toFixed(1)} aria-label="Progress">
          <div class="timer-progress-fill" style={{ width: `${((shownProgress() ?? 0) * 100).toFixed(1)}%` }} />
        </div>
      </Show>
      <Show when={props.state.kind === 'pomodoro'}>
        <ol class="timer-dots" aria-label="Sessions">
          <For each={Array.from({ length: props.state.config.rounds }, (_, i) => i)}>
            {(i) => <li class="timer-dot" classList={{ filled: i < finishedDots() }} aria-label={i < finishedDots() ? 'Finished session' : 'Session'} />}
          </For>
        </ol>
      </Show>
      <div class="row-wrap timer-actions">
        <Show when={props.state.watch.startedAt !== null} fallback={
          <Button variant="primary" disabled={props.state.done} onClick={() => act(resume)}>Resume</Button>
        }>
          <Button variant="primary" onClick={() => act(pause)}>Pause</Button>
        </Show>
        <Show when={props.state.kind === 'pomodoro'}><Button onClick={() => act(skip)}>Skip</Button></Show>
        <Show when={props.state.kind === 'countdown'}><Button onClick={() => act((state, at) => addTime(state, 60, at))}>1 min</Button></Show>
        <Button disabled={saving()} onClick={() => void finish()}>
          {saving() ? 'Saving…' : finishSaves(props.state, now()) ? 'Finish and save' : 'Finish'}
        </Button>
        <Button variant="ghost" onClick={() => void discard()}>Discard</Button>
      </div>
      <Show when={failure()}><p class="form-error" role="alert">{failure()}</p></Show>
      <Show when={props.state.target}><p class="muted">{`${spokenDuration(focus())} of focus so far`}</p></Show>
      <Show when={linking()} fallback={
        <Button variant="ghost" onClick={() => setLinking(true)}>
          {props.state.target ? 'Change what this is linked to' : 'Link to a project or metric'}
        </Button>
      }>
        <LinkForm current={props.state.target} onDone={() => setLinking(false)} />
      </Show>
    </section>
  );
}
