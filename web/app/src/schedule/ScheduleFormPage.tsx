import { createForm, type FormErrors, getValue, getValues, setValue } from '@modular-forms/solid';
import { createAsync, useNavigate } from '@solidjs/router';
import { For, Show } from 'solid-js';
import { showFormErrors } from '../lib/core/data/form-errors';
import { Field, FieldGrid, FormSection } from '../ui/form/Field';
import { FormPage } from '../ui/form/FormPage';
import { nextDates } from './recurrence';
import { ruleSummary } from './rule-summary';
import {
  numbersOf, previewRule, scheduleBody, scheduleProblems, type ScheduleFormValues, withoutNulls,
} from './schedule-form';
import { KIND_LABELS, KINDS } from './schedule-kinds';
import { createSchedule, type Schedule, splitSchedule, updateSchedule } from './schedule-requests';
import { shortDateText } from './day-texts';
import { readWholeList } from '../lib/core/api/whole-list';
import { metricList } from '../metrics/metric-requests';

const FIELD_NAMES = ['name', 'kind', 'metricId', 'projectId', 'planId', 'tagId', 'noteFolderId', 'recipeId', 'mealId', 'servings', 'freq',
  'interval', 'byWeekday', 'byMonthday', 'timeOfDay', 'startsOn', 'endsOn'] as const;
const WEEKDAYS = ['Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat', 'Sun'];
const PREVIEW_COUNT = 5;

/** How the form page saves: a new schedule, an edit, or a change from a date on. */
export type ScheduleFormMode = { kind: 'create' } | { kind: 'edit'; schedule: Schedule } | { kind: 'split'; schedule: Schedule; from: string };

const SUBJECTS: { kind: string; field: keyof ScheduleFormValues; label: string; required: boolean }[] = [
  { kind: 'metric', field: 'metricId', label: 'Metric', required: true },
  { kind: 'project', field: 'projectId', label: 'Project', required: true },
  { kind: 'workout', field: 'planId', label: 'Workout plan', required: false },
  { kind: 'review', field: 'tagId', label: 'Flashcard tag', required: false },
  { kind: 'note', field: 'noteFolderId', label: 'Note folder', required: false },
  { kind: 'meal', field: 'recipeId', label: 'Recipe', required: true },
  { kind: 'cook', field: 'recipeId', label: 'Recipe', required: true },
  { kind: 'meal', field: 'mealId', label: 'Meal', required: true },
];

function toggled(list: string, value: number): string {
  const numbers = numbersOf(list);
  return (numbers.includes(value) ? numbers.filter((n) => n !== value) : [...numbers, value]).join(',');
}

export function ScheduleFormPage(props: { mode: ScheduleFormMode; initial: ScheduleFormValues; today: string; weekStartDay: number }) {
  const navigate = useNavigate();
  const [form, { Field: FormField }] = createForm<ScheduleFormValues>({
    initialValues: props.initial,
    validate: (values) => scheduleProblems(values as ScheduleFormValues) as FormErrors<ScheduleFormValues>,
  });
  const value = (name: keyof ScheduleFormValues) => getValue(form, name) ?? '';
  const metrics = createAsync(() =>
    value('kind') === 'metric'
      ? readWholeList((page) => metricList({}, page.cursor) as Promise<{ items: { id: string; name: string }[]; nextCursor: string | null }>)
      : Promise.resolve(undefined));
  const names = () => ({ metric: metrics()?.find((m) => m.id === value('metricId'))?.name });
  const values = () => ({ ...props.initial, ...getValues(form) }) as ScheduleFormValues;
  const isTask = () => value('kind') === 'task';
  const once = () => value('freq') === 'once';
  const split = () => props.mode.kind === 'split';

  const title = () => {
    if (props.mode.kind === 'edit') return `Edit ${props.mode.schedule.name}`;
    if (props.mode.kind === 'split') return `Change ${props.mode.schedule.name} from ${shortDateText(props.mode.from)}`;
    return isTask() ? 'New task' : 'New schedule';
  };
  const description = () => {
    if (props.mode.kind === 'split') return 'Your changes apply from the date below on. Everything before it keeps the schedule as it is, with its history.';
    if (props.mode.kind === 'create' && isTask()) return 'Something to do and check off. It shows on its day, and stays on today until you check it off or skip it.';
    return undefined;
  };
  const submitLabel = () => (props.mode.kind === 'create' ? (isTask() ? 'Create task' : 'Create schedule') : 'Save changes');
  const next = () => {
    const rule = previewRule(values());
    return rule ? nextDates(rule, props.today, PREVIEW_COUNT, props.weekStartDay) : [];
  };
  const summary = () => {
    const rule = previewRule(values());
    return rule ? ruleSummary({ ...rule, timeOfDay: value('timeOfDay') || null }) : '';
  };

  const submit = async (v: ScheduleFormValues) => {
    const body = scheduleBody({ ...props.initial, ...v }, names());
    try {
      if (props.mode.kind === 'create') await createSchedule(withoutNulls(body));
      else if (props.mode.kind === 'edit') await updateSchedule(props.mode.schedule.id, body);
      else await splitSchedule(props.mode.schedule.id, { ...body, fromDate: body.startsOn });
    } catch (error) {
      showFormErrors(form, error, FIELD_NAMES);
      return;
    }
    navigate(body.kind === 'meal' || body.kind === 'cook' ? '/nutrition/plan' : '/schedule');
  };

  const textField = (name: keyof ScheduleFormValues, label: string, extra: { required?: boolean; description?: string; type?: string } = {}) => (
    <FormField name={name}>
      {(field, fieldProps) => (
        <Field label={label} required={extra.required} description={extra.description} error={field.error}>
          {(control) => <input {...fieldProps} {...control} class="input" type={extra.type ?? 'text'} value={field.value ?? ''} />}
        </Field>
      )}
    </FormField>
  );

  return (
    <FormPage form={form} onSubmit={submit} back={{ href: '/schedule', label: 'Schedule' }} title={title()} description={description()}
      submitLabel={submitLabel()} trackName="schedule-save">
      <FormSection title="What">
        <FieldGrid>
          <FormField name="kind">
            {(field, fieldProps) => (
              <Field label="Kind" error={field.error}>
                {(control) => (
                  <select {...fieldProps} {...control} class="input" value={field.value}
                    onChange={(event) => { setValue(form, 'kind', event.currentTarget.value); if (event.currentTarget.value === 'task' && props.mode.kind === 'create') setValue(form, 'freq', 'once'); }}>
                    <For each={KINDS}>{(kind) => <option value={kind} selected={field.value === kind}>{KIND_LABELS[kind]}</option>}</For>
                  </select>
                )}
              </Field>
            )}
          </FormField>
          {textField('name', 'Name', { required: isTask() })}
        </FieldGrid>
        <Show when={value('kind') === 'metric'}>
          <FormField name="metricId">
            {(field, fieldProps) => (
              <Field label="Metric" required error={field.error}>
                {(control) => (
                  <select {...fieldProps} {...control} class="input" value={field.value ?? ''}>
                    <option value="">Choose a metric</option>
                    <For each={metrics() ?? []}>{(metric) => <option value={metric.id} selected={field.value === metric.id}>{metric.name}</option>}</For>
                  </select>
                )}
              </Field>
            )}
          </FormField>
        </Show>
        <For each={SUBJECTS.filter((subject) => subject.kind !== 'metric')}>
          {(subject) => (
            <Show when={value('kind') === subject.kind}>
              {textField(subject.field, subject.label, { required: subject.required, description: 'Opened from its own page, it is filled in; or paste its id.' })}
            </Show>
          )}
        </For>
        <Show when={value('kind') === 'meal' || value('kind') === 'cook'}>
          {textField('servings', 'Servings', { type: 'number' })}
        </Show>
      </FormSection>
      <FormSection title="When">
        <FormField name="freq">
          {(field, fieldProps) => (
            <Field label="Repeats" error={field.error}>
              {(control) => (
                <select {...fieldProps} {...control} class="input" value={field.value}>
                  <option value="once" disabled={split()}>Doesn't repeat</option>
                  <option value="day">Every day</option>
                  <option value="week">Every week</option>
                  <option value="month">Every month</option>
                </select>
              )}
            </Field>
          )}
        </FormField>
        <Show when={!once()}>
          {textField('interval', 'Interval', { type: 'number', description: '1 = every one; 2 = every other.' })}
        </Show>
        <Show when={value('freq') === 'week'}>
          <FormField name="byWeekday">
            {(field) => (
              <fieldset class="field">
                <legend class="field-label">On</legend>
                <div class="weekday-toggles">
                  <For each={WEEKDAYS}>
                    {(name, index) => (
                      <button type="button" class="btn btn-sm" classList={{ 'btn-primary': numbersOf(field.value ?? '').includes(index() + 1), 'btn-secondary': !numbersOf(field.value ?? '').includes(index() + 1) }}
                        aria-pressed={numbersOf(field.value ?? '').includes(index() + 1)}
                        onClick={() => setValue(form, 'byWeekday', toggled(field.value ?? '', index() + 1))}>{name}</button>
                    )}
                  </For>
                </div>
                <p class="field-error">{field.error ?? ''}</p>
              </fieldset>
            )}
          </FormField>
        </Show>
        <Show when={value('freq') === 'month'}>
          <FormField name="byMonthday">
            {(field) => (
              <fieldset class="field">
                <legend class="field-label">On day</legend>
                <div class="monthday-grid">
                  <For each={[...Array.from({ length: 31 }, (_, i) => i + 1), -1]}>
                    {(day) => (
                      <button type="button" class="btn btn-sm" classList={{ 'btn-primary': numbersOf(field.value ?? '').includes(day), 'btn-secondary': !numbersOf(field.value ?? '').includes(day) }}
                        aria-pressed={numbersOf(field.value ?? '').includes(day)}
                        onClick={() => setValue(form, 'byMonthday', toggled(field.value ?? '', day))}>{day === -1 ? 'Last day' : day}</button>
                    )}
                  </For>
                </div>
                <p class="field-description">Months without a day 29, 30 or 31 skip it; “Last day” always lands.</p>
                <p class="field-error">{field.error ?? ''}</p>
              </fieldset>
            )}
          </FormField>
        </Show>
        <FieldGrid>
          {textField('timeOfDay', 'At', { type: 'time', description: 'Leave empty for any time that day.' })}
          {textField('startsOn', split() ? 'From' : once() ? 'Date' : 'Starts', {
            type: 'date', required: true,
            description: split() ? 'The first day the changes apply to; the first period counts every N from here.' : once() ? undefined : 'The first period counts every N from here.',
          })}
          <Show when={!once()}>
            {textField('endsOn', 'Until', { type: 'date', description: 'Last day included. Leave empty to repeat forever.' })}
          </Show>
        </FieldGrid>
        <Show when={summary()}><p class="muted">{summary()}</p></Show>
        <p class="next-dates" aria-live="polite">
          {next().length > 0 ? `Next: ${next().map((d) => shortDateText(d)).join(', ')}` : 'No upcoming dates yet.'}
        </p>
      </FormSection>
    </FormPage>
  );
}
