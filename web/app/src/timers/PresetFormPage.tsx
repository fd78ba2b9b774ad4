import { useNavigate } from '@solidjs/router';
import { createResource, createSignal, For, Show, type JSX } from 'solid-js';
import { errorText } from '../lib/core/api/error-text';
import { mapFormErrors } from '../lib/core/data/form-errors';
import { projectBoard, projectList } from '../projects/project-requests';
import { ask } from '../ui/confirm/ask';
import { Field, FieldGrid, FormSection } from '../ui/form/Field';
import { Button } from '../ui/page/Button';
import { PageContainer } from '../ui/page/PageContainer';
import { PageHeader } from '../ui/page/PageHeader';
import { NEW_PRESET, readPresetDraft, type PresetDraft } from './preset-form';
import { createPreset, deletePreset, replacePreset, type TimerPreset } from './timer-requests';

const KINDS = [
  ['pomodoro', 'Pomodoro', 'Focus sessions with short breaks, and a long break after the last session.'],
  ['countdown', 'Countdown', 'Counts down from a length you set.'],
  ['stopwatch', 'Stopwatch', 'Counts up until you stop it.'],
] as const;

function draftOf(preset: TimerPreset): PresetDraft {
  const countdown = preset.countdownSeconds ?? 600;
  const minutes = (seconds: number | null, fallback: string) => (seconds === null ? fallback : String(Math.round((seconds / 60) * 100) / 100));
  return {
    name: preset.name, kind: preset.kind,
    hours: String(Math.floor(countdown / 3600)), minutes: String(Math.floor((countdown % 3600) / 60)), seconds: String(countdown % 60),
    focusMinutes: minutes(preset.focusSeconds, '25'), shortMinutes: minutes(preset.shortBreakSeconds, '5'),
    longMinutes: minutes(preset.longBreakSeconds, '15'), rounds: String(preset.rounds ?? 4),
    projectId: preset.projectId ?? '', projectItemId: preset.projectItemId ?? '',
  };
}

/** "New timer" or "Edit timer". */
export function PresetFormPage(props: { preset?: TimerPreset }) {
  const navigate = useNavigate();
  const [draft, setDraft] = createSignal<PresetDraft>(props.preset ? draftOf(props.preset) : NEW_PRESET);
  const [problems, setProblems] = createSignal<Record<string, string>>({});
  const [general, setGeneral] = createSignal('');
  const [busy, setBusy] = createSignal(false);
  const [projects] = createResource(() => projectList({ archived: false, limit: 100 }, undefined));
  const [board] = createResource(() => draft().projectId || null, (id) => projectBoard(id));
  const change = (fields: Partial<PresetDraft>) => setDraft((current) => ({ ...current, ...fields }));

  const input = (label: string, key: keyof PresetDraft, problem?: string, extra: JSX.InputHTMLAttributes<HTMLInputElement> = {}) => (
    <Field label={label} error={problem}>
      {(control) => <input {...control} {...extra} class="input" value={draft()[key]} onInput={(event) => change({ [key]: event.currentTarget.value })} />}
    </Field>
  );

  const submit = async (event: SubmitEvent) => {
    event.preventDefault();
    const read = readPresetDraft(draft());
    if ('problems' in read) return setProblems(read.problems);
    setProblems({});
    setGeneral('');
    setBusy(true);
    try {
      if (props.preset) await replacePreset(props.preset.id, read.body);
      else await createPreset(read.body);
      navigate('/timers');
    } catch (error) {
      const mapped = mapFormErrors(error, ['name', 'countdownSeconds', 'focusSeconds', 'shortBreakSeconds', 'longBreakSeconds', 'rounds', 'projectId', 'projectItemId']);
      setProblems(mapped.fields);
      setGeneral(mapped.general ?? '');
    } finally {
      setBusy(false);
    }
  };

  const remove = async () => {
    const preset = props.preset;
    if (!preset) return;
    if (!(await ask({ title: 'Delete timer?', body: `"${preset.name}" will be permanently deleted.`, confirm: 'Delete timer', cancel: 'Keep', danger: true }))) return;
    try {
      await deletePreset(preset.id);
      navigate('/timers', { state: { deleted: preset.name } });
    } catch (error) {
      setGeneral(errorText(error));
    }
  };

  return (
    <PageContainer>
      <PageHeader back={{ href: '/timers', label: 'Timers' }} title={props.preset ? 'Edit timer' : 'New timer'}
        description="A saved timer appears on the timer page, ready to start with one click." />
      <form class="form-page" noValidate onSubmit={(event) => void submit(event)}>
        <FormSection title="Timer" description="What it is called and how it counts.">
          {input('Name', 'name', problems().name)}
          <fieldset class="timer-link-choice">
            <legend>Type</legend>
            <For each={KINDS}>
              {([kind, label, description]) => (
                <label><input type="radio" name="kind" checked={draft().kind === kind} onChange={() => change({ kind })} /> {label} <span class="muted">{description}</span></label>
              )}
            </For>
          </fieldset>
          <Show when={draft().kind === 'countdown'}>
            <FieldGrid minColumn="6rem">
              {input('Hours', 'hours', undefined, { inputMode: 'numeric' })}
              {input('Minutes', 'minutes', undefined, { inputMode: 'numeric' })}
              {input('Seconds', 'seconds', undefined, { inputMode: 'numeric' })}
            </FieldGrid>
            <Show when={problems().length}><p class="form-error" role="alert">{problems().length}</p></Show>
          </Show>
          <Show when={draft().kind === 'pomodoro'}>
            <FieldGrid minColumn="8rem">
              {input('Focus (min)', 'focusMinutes', problems().focus ?? problems().focusSeconds, { inputMode: 'decimal' })}
              {input('Short break (min)', 'shortMinutes', problems().short ?? problems().shortBreakSeconds, { inputMode: 'decimal' })}
              {input('Long break (min)', 'longMinutes', problems().long ?? problems().longBreakSeconds, { inputMode: 'decimal' })}
              {input('Sessions per cycle', 'rounds', problems().rounds, { inputMode: 'numeric' })}
            </FieldGrid>
          </Show>
        </FormSection>
        <FormSection title="Track time to" description="Optional. Time from this timer is saved against a project, a card or a duration metric. You can also link a running timer later.">
          <Field label="Project" error={problems().projectId}>
            {(control) => (
              <select {...control} class="input" value={draft().projectId} onChange={(event) => change({ projectId: event.currentTarget.value, projectItemId: '' })}>
                <option value="">Nothing (just a timer)</option>
                <For each={projects()?.items ?? []}>{(project) => <option value={project.id}>{project.name}</option>}</For>
              </select>
            )}
          </Field>
          <Show when={draft().projectId}>
            <Field label="Card" error={problems().projectItemId}>
              {(control) => (
                <select {...control} class="input" value={draft().projectItemId} onChange={(event) => change({ projectItemId: event.currentTarget.value })}>
                  <option value="">The project in general</option>
                  <For each={board()?.items ?? []}>{(item) => <option value={item.id}>{item.title}</option>}</For>
                </select>
              )}
            </Field>
          </Show>
        </FormSection>
        <Show when={general()}><p class="form-error" role="alert">{general()}</p></Show>
        <div class="row-wrap">
          <Button type="submit" variant="primary" disabled={busy()}>{busy() ? 'Saving…' : props.preset ? 'Save timer' : 'Create timer'}</Button>
          <Show when={props.preset}><Button variant="danger" onClick={() => void remove()}>Delete timer</Button></Show>
        </div>
      </form>
    </PageContainer>
  );
}
