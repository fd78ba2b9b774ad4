import { A, createAsync } from '@solidjs/router';
import { createSignal, For, Show } from 'solid-js';
import { createCursorList } from '../lib/core/data/cursor-list';
import { shownSettings, signedInAccount } from '../main/session/signed-in-account';
import { DataSection } from '../ui/data/DataSection';
import { ShowMore } from '../ui/data/ShowMore';
import { buttonClass, Button } from '../ui/page/Button';
import { EmptyState } from '../ui/page/EmptyState';
import { spokenDuration } from '../lib/core/text/spoken-duration';
import { clockText } from './duration-text';
import { timerPresets, type TimerPreset } from './timer-requests';
import { timerSettings } from './timer-settings';
import { presetSummary, kindName, typedSeconds } from './timer-texts';
import { startTimer } from './timer-store';
import type { StartSpec } from './timer-state';

function presetSpec(preset: TimerPreset): StartSpec {
  const target = preset.projectId && preset.projectName
    ? { kind: 'project' as const, projectId: preset.projectId, projectName: preset.projectName, itemId: preset.projectItemId, itemTitle: preset.projectItemTitle }
    : null;
  if (preset.kind === 'countdown') return { kind: 'countdown', seconds: preset.countdownSeconds ?? 600, target };
  if (preset.kind === 'stopwatch') return { kind: 'stopwatch', target };
  return {
    kind: 'pomodoro',
    config: { focus: preset.focusSeconds ?? 1500, short: preset.shortBreakSeconds ?? 300, long: preset.longBreakSeconds ?? 900, rounds: preset.rounds ?? 4 },
    target,
  };
}

/** Presets in runs of the same kind. */
function runsOf(presets: TimerPreset[]): { kind: TimerPreset['kind']; presets: TimerPreset[] }[] {
  const runs: { kind: TimerPreset['kind']; presets: TimerPreset[] }[] = [];
  for (const preset of presets) {
    const last = runs[runs.length - 1];
    if (last?.kind === preset.kind) last.presets.push(preset);
    else runs.push({ kind: preset.kind, presets: [preset] });
  }
  return runs;
}

function Presets(props: { notice?: string }) {
  const list = createCursorList((_: object, cursor) => timerPresets(cursor), () => ({}));
  const [editing, setEditing] = createSignal(false);
  return (
    <section class="timer-presets" aria-labelledby="custom-timers">
      <div class="row-wrap timer-presets-header">
        <h2 id="custom-timers">Custom timers</h2>
        <Show when={list.items().length > 0}>
          <Button size="sm" pressed={editing()} onClick={() => setEditing(!editing())}>Edit</Button>
        </Show>
        <A class={buttonClass('secondary', 'sm')} href="/timers/create">New timer</A>
      </div>
      <Show when={props.notice}><p role="status">{props.notice}</p></Show>
      <Show when={list.items().length > 0} fallback={
        <EmptyState variant="inline" message="No timers yet." description="Save a timer to start it here in one tap."
          action={<A class={buttonClass('primary', 'sm')} href="/timers/create">New timer</A>} />
      }>
        <p class="muted">{editing() ? 'Choose a timer to edit or delete it.' : 'These are most useful when you pre link them to metrics.'}</p>
        <For each={runsOf(list.items())}>
          {(run) => (
            <div class="timer-preset-run">
              <h3>{kindName(run.kind)}</h3>
              <div class="row-wrap">
                <For each={run.presets}>
                  {(preset) => (
                    <Show when={!editing()} fallback={<A class={buttonClass()} href={`/timers/${preset.id}/edit`}>{preset.name}</A>}>
                      <Button label={presetSummary(preset)} onClick={() => startTimer(presetSpec(preset))}>
                        {preset.projectId ? '🔗 ' : ''}{preset.name}
                      </Button>
                    </Show>
                  )}
                </For>
              </div>
            </div>
          )}
        </For>
        <ShowMore list={list} label="More timers" />
      </Show>
    </section>
  );
}

/** The starting page: a typed time, the quick starts and the saved timers. */
export function StartTimer(props: { notice?: string }) {
  const account = createAsync(() => signedInAccount());
  const settings = () => timerSettings(shownSettings(account()));
  const [digits, setDigits] = createSignal('');
  const typed = () => typedSeconds(digits());
  const countdownSeconds = () => (digits() ? typed() : settings().countdownSeconds);
  const pomodoro = () => {
    const base = settings().pomodoro;
    if (!digits() || typed() < 1) return base;
    const rest = Math.max(1, Math.round(typed() / 5));
    return { ...base, focus: typed(), short: rest, long: rest };
  };
  const pomodoroDetail = () => {
    const p = pomodoro();
    return `${spokenDuration(p.focus)} focus, ${spokenDuration(p.short)} break${p.rounds > 1 ? `, ×${p.rounds}` : ''}`;
  };
  const shownDigits = () => (digits() ? digits().padStart(6, '0') : String(clockText(settings().countdownSeconds)).replace(/:/g, '').padStart(6, '0'));
  const onKey = (event: KeyboardEvent) => {
    if (/^[0-9]$/.test(event.key)) {
      event.preventDefault();
      if (digits().length < 6) setDigits((digits() + event.key).replace(/^0+/, ''));
    } else if (event.key === 'Backspace' || event.key === 'Delete') {
      event.preventDefault();
      setDigits(digits().slice(0, -1));
    } else if (event.key === 'Escape') {
      setDigits('');
    } else if (event.key === 'Enter' && typed() >= 1) {
      event.preventDefault();
      startTimer({ kind: 'countdown', seconds: typed() });
    }
  };
  const typedCount = () => digits().length;
  return (
    <div class="start-timer">
      <div class="timer-entry" tabindex="0" role="textbox" aria-label="Countdown length" onKeyDown={onKey}
        aria-describedby="timer-entry-hint" ref={(element) => requestAnimationFrame(() => element.focus({ preventScroll: true }))}>
        <For each={[0, 1, 2, 3, 4, 5]}>
          {(i) => (
            <>
              <span classList={{ 'timer-digit': true, dim: i < 6 - typedCount() }}>{shownDigits()[i]}</span>
              <Show when={i === 1 || i === 3}><span class="timer-digit-colon">:</span></Show>
            </>
          )}
        </For>
      </div>
      <p id="timer-entry-hint" class="muted">Type a time and press Enter to count down.</p>
      <div class="timer-quick-starts">
        <Button onClick={() => startTimer({ kind: 'stopwatch' })}><strong>Stopwatch</strong><span class="muted">Counts up</span></Button>
        <Button onClick={() => startTimer({ kind: 'countdown', seconds: countdownSeconds() })}>
          <strong>Countdown</strong><span class="muted">{spokenDuration(countdownSeconds())}</span>
        </Button>
        <Button onClick={() => startTimer({ kind: 'pomodoro', config: pomodoro() })}><strong>Pomodoro</strong><span class="muted">{pomodoroDetail()}</span></Button>
      </div>
      <DataSection what="your timers">
        <Presets notice={props.notice} />
      </DataSection>
    </div>
  );
}
