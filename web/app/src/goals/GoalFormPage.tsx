import { createForm, getValue, getValues, setValue, valiForm } from '@modular-forms/solid';
import { createAsync, useNavigate } from '@solidjs/router';
import { createSignal, For, Match, Show, Switch } from 'solid-js';
import * as v from 'valibot';
import { showFormErrors } from '../lib/core/data/form-errors';
import { timeZoneOf, todayIn } from '../lib/core/time/account-time';
import { signedInAccount } from '../main/session/signed-in-account';
import { metricList } from '../metrics/metric-requests';
import { unitDisplayName, type Metric } from '../metrics/metric-values';
import { FIELD_ERROR_ATTRIBUTE } from '../ui/form/collect-problems';
import { Field, FormSection } from '../ui/form/Field';
import { FormPage } from '../ui/form/FormPage';
import { NumberField } from '../ui/form/NumberField';
import { boundOf, defaultMeasure, defaultPeriod, goalPayload, withoutNulls, type Bound, type GoalFormValues } from './goal-form';
import { createGoal, updateGoal } from './goal-requests';
import { defaultGoalName, measuresFor, SOURCE_LABELS, subjectTitle, valueKindOf, type Goal, type GoalMeasure, type GoalSource, type Period } from './goal-texts';
import type { GoalPrefill } from './SetGoalButton';
import { shownWeight, storedWeight, type WeightUnit } from './weight-entry';
import './goals.css';

const FORM_SOURCES: GoalSource[] = ['metric', 'review', 'workout', 'exercise'];
const BOUND_LABELS: Record<Bound, string> = { min: 'at least', max: 'at most', between: 'between' };
const PERIOD_LABELS: [Period | '', string][] = [['day', 'day'], ['week', 'week'], ['month', 'month'], ['', 'over the whole window']];

const finite = (value: unknown) => typeof value === 'number' && Number.isFinite(value);

const schema = v.pipe(
  v.object({
    name: v.pipe(v.string(), v.check((name) => name.trim().length <= 200, 'At most 200 characters')),
    notes: v.pipe(v.string(), v.check((notes) => notes.trim().length <= 10_000, 'At most 10,000 characters')),
    source: v.string(),
    metricId: v.optional(v.string(), ''),
    tagId: v.optional(v.string(), ''),
    planId: v.optional(v.string(), ''),
    exerciseId: v.optional(v.string(), ''),
    measure: v.string(),
    bound: v.string(),
    targetMin: v.optional(v.any()),
    targetMax: v.optional(v.any()),
    period: v.string(),
    periodEvery: v.optional(v.any(), 1),
    startsOn: v.pipe(v.string(), v.nonEmpty('Choose a start date')),
    endsOn: v.string(),
  }),
  v.forward(v.check((f) => f.source !== 'metric' || f.metricId !== '', 'Choose a metric'), ['metricId']),
  v.forward(v.check((f) => f.source !== 'exercise' || f.exerciseId !== '', 'Choose an exercise'), ['exerciseId']),
  v.forward(v.check((f) => f.bound === 'max' || finite(f.targetMin), 'Enter a number'), ['targetMin']),
  v.forward(v.check((f) => f.bound === 'min' || finite(f.targetMax), 'Enter a number'), ['targetMax']),
  v.forward(
    v.check((f) => f.bound !== 'between' || !finite(f.targetMin) || !finite(f.targetMax) || f.targetMin <= f.targetMax,
      'The top of the range must be at least the bottom'),
    ['targetMax'],
  ),
  v.forward(v.check((f) => Number.isInteger(f.periodEvery) && f.periodEvery >= 1, 'At least 1'), ['periodEvery']),
  v.forward(v.check((f) => !f.period || f.periodEvery <= 366, 'At most 366'), ['periodEvery']),
  v.forward(v.check((f) => !f.endsOn || f.endsOn >= f.startsOn, 'Must be on or after the start'), ['endsOn']),
);

/** Whole hours, minutes and seconds of a number of seconds. */
const splitSeconds = (seconds: number) => [Math.floor(seconds / 3600), Math.floor((seconds % 3600) / 60), Math.round(seconds % 60)];

/** An amount of the goal: hours, minutes and seconds for time; kilograms or pounds for weights; else a number. */
function TargetField(props: {
  label: string;
  kind: ReturnType<typeof valueKindOf>;
  weightUnit: WeightUnit;
  value: number | undefined;
  error?: string;
  onValue: (value: number | undefined) => void;
}) {
  const noun = () => {
    const kind = props.kind;
    if (kind.kind === 'count') return kind.many;
    if (kind.kind === 'kg') return props.weightUnit;
    if (kind.kind === 'symbol') return kind.symbol;
    if (kind.kind === 'unit') return kind.unit?.symbol || kind.unit?.name || '';
    return '';
  };
  return (
    <Switch fallback={
      <NumberField label={noun() ? `${props.label} (${noun()})` : props.label} required error={props.error}
        value={props.value ?? null} onValue={(value) => props.onValue(value ?? undefined)} />
    }>
      <Match when={props.kind.kind === 'seconds'}>
        <fieldset class="field">
          <legend class="field-label">{props.label}</legend>
          <div class="row-wrap">
            {(['Hours', 'Minutes', 'Seconds'] as const).map((part, index) => (
              <NumberField label={part} min={0} value={props.value === undefined ? null : splitSeconds(props.value)[index]!}
                onValue={(value) => {
                  const parts = splitSeconds(props.value ?? 0);
                  parts[index] = value ?? 0;
                  props.onValue(parts[0]! * 3600 + parts[1]! * 60 + parts[2]!);
                }} />
            ))}
          </div>
          <p class="field-error" {...{ [FIELD_ERROR_ATTRIBUTE]: '' }}>{props.error ?? ''}</p>
        </fieldset>
      </Match>
      <Match when={props.kind.kind === 'kg'}>
        <NumberField label={`${props.label} (${props.weightUnit})`} required error={props.error}
          value={props.value === undefined ? null : shownWeight(props.value, props.weightUnit)}
          onValue={(value) => props.onValue(value === null ? undefined : storedWeight(value, props.weightUnit))} />
      </Match>
    </Switch>
  );
}

/** The form that makes a goal, or changes one. */
export function GoalFormPage(props: { goal?: Goal; prefill?: GoalPrefill }) {
  const navigate = useNavigate();
  const account = createAsync(() => signedInAccount());
  const goal = props.goal;
  const prefill = props.prefill ?? {};
  const [metricQuery, setMetricQuery] = createSignal('');
  const metrics = createAsync(() => metricList({ q: metricQuery().trim() }, undefined));
  const [picked, setPicked] = createSignal<Pick<Metric, 'id' | 'name' | 'unit'> | undefined>(goal?.metric ?? undefined);
  const [weightUnit, setWeightUnit] = createSignal<WeightUnit>('kg');
  const prefilledSource = prefill.source as GoalSource | undefined;
  const startSource: GoalSource = goal?.source ?? prefilledSource ?? 'metric';
  const startMeasure = (goal?.measure ?? prefill.measure ?? defaultMeasure(startSource)) as GoalMeasure;
  const [form, { Field: FormField }] = createForm<GoalFormValues>({
    validate: valiForm(schema),
    initialValues: {
      name: goal?.name ?? '',
      notes: goal?.notes ?? '',
      source: startSource,
      metricId: goal?.metricId ?? prefill.metricId ?? '',
      tagId: goal?.tagId ?? prefill.tagId ?? '',
      planId: goal?.planId ?? prefill.planId ?? '',
      exerciseId: goal?.exerciseId ?? prefill.exerciseId ?? '',
      measure: startMeasure,
      bound: goal ? boundOf(goal) : ((prefill.bound as Bound) ?? 'min'),
      targetMin: goal?.targetMin ?? undefined,
      targetMax: goal?.targetMax ?? undefined,
      period: goal ? ((goal.period as Period | null) ?? '') : ((prefill.period as Period) ?? defaultPeriod(startSource, startMeasure)),
      periodEvery: goal?.periodEvery ?? 1,
      startsOn: goal?.startsOn ?? todayIn(timeZoneOf(account())),
      endsOn: goal?.endsOn ?? '',
    },
  });
  const source = () => (getValue(form, 'source') ?? 'metric') as GoalSource;
  const measure = () => (getValue(form, 'measure') ?? 'sum') as GoalMeasure;
  const unit = () => picked()?.unit;
  const kind = () => valueKindOf({ source: source(), measure: measure(), metric: picked() });
  const shape = () => {
    const values = getValues(form);
    return {
      source: source(), measure: measure(), metric: picked(), rowMinWeightKg: null, rowMinReps: null,
      targetMin: values.bound === 'max' ? null : (values.targetMin ?? null),
      targetMax: values.bound === 'min' ? null : (values.targetMax ?? null),
      period: (values.period || null) as Period | null, periodEvery: values.period ? (values.periodEvery ?? 1) : 1,
    };
  };
  const defaultName = () => defaultGoalName(shape());

  const changeSource = (next: GoalSource) => {
    setValue(form, 'source', next);
    for (const field of ['metricId', 'tagId', 'planId', 'exerciseId'] as const) setValue(form, field, '');
    setPicked(undefined);
    const nextMeasure = defaultMeasure(next);
    setValue(form, 'measure', nextMeasure);
    setValue(form, 'period', defaultPeriod(next, nextMeasure));
  };
  const pickMetric = (id: string) => {
    const metric = metrics()?.items.find((each) => each.id === id);
    setValue(form, 'metricId', id);
    setPicked(metric);
    if (!metric) return;
    const allowed = measuresFor('metric', metric.unit).map(([each]) => each);
    const next = goal && allowed.includes(measure()) ? measure() : defaultMeasure('metric', metric.unit);
    setValue(form, 'measure', next);
    if (!goal) setValue(form, 'period', defaultPeriod('metric', next, metric.unit));
  };
  const changeMeasure = (next: GoalMeasure) => {
    setValue(form, 'measure', next);
    setValue(form, 'targetMin', undefined);
    setValue(form, 'targetMax', undefined);
    if (next === 'last') setValue(form, 'period', '');
  };

  const submit = async (values: GoalFormValues) => {
    const payload = goalPayload({ ...values, source: source(), measure: measure() }, defaultName());
    try {
      const saved = goal ? await updateGoal(goal.id, payload) : await createGoal(withoutNulls(payload));
      navigate(`/goals/${saved.id}`);
    } catch (error) {
      showFormErrors(form, error, ['name', 'notes', 'metricId', 'measure', 'targetMin', 'targetMax', 'periodEvery', 'startsOn', 'endsOn', 'source']);
    }
  };

  const back = goal ? { href: `/goals/${goal.id}`, label: goal.name } : { href: '/goals', label: 'Goals' };
  const prefilledSubject = !goal && prefilledSource && (prefill.metricId || prefill.tagId || prefill.planId || prefill.exerciseId);
  return (
    <FormPage form={form} onSubmit={submit} back={back} title={goal ? `Edit ${goal.name}` : 'New goal'}
      description="Aim for something measurable: pick what to track, the target, and how often it resets."
      submitLabel={goal ? 'Save changes' : 'Create goal'} trackName={goal ? 'goal-edit' : 'goal-create'}>
      <FormSection title="Goal" description="Optional label and any context worth keeping.">
        <FormField name="name">
          {(field, fieldProps) => (
            <Field label="Name" description="Optional; left blank it is named after what it tracks." error={field.error}>
              {(control) => <input {...fieldProps} {...control} class="input" maxLength={200} placeholder={defaultName()} value={field.value ?? ''} />}
            </Field>
          )}
        </FormField>
        <FormField name="notes">
          {(field, fieldProps) => (
            <Field label="Notes" error={field.error}>
              {(control) => <textarea {...fieldProps} {...control} class="input" rows={3} value={field.value ?? ''} />}
            </Field>
          )}
        </FormField>
      </FormSection>
      <FormSection title="What to track" description="The source of the numbers this goal watches.">
        <Show when={prefilledSubject}><p>{subjectTitle(shape())}</p></Show>
        <FormField name="source">
          {(field) => (
            <Show when={!prefilledSource || goal}>
              <Field label="Track" error={field.error}>
                {(control) => (
                  <select {...control} class="input" value={field.value} onChange={(e) => changeSource(e.currentTarget.value as GoalSource)}>
                    <For each={FORM_SOURCES}>{(each) => <option value={each} selected={each === field.value}>{SOURCE_LABELS[each]}</option>}</For>
                  </select>
                )}
              </Field>
            </Show>
          )}
        </FormField>
        <Show when={source() === 'metric' && !(prefilledSubject && prefill.metricId)}>
          <Field label="Search metrics" hiddenLabel>
            {(control) => <input {...control} class="input" type="search" placeholder="Search metrics…" value={metricQuery()} onInput={(e) => setMetricQuery(e.currentTarget.value)} />}
          </Field>
          <FormField name="metricId">
            {(field) => (
              <Field label="Metric" required error={field.error}>
                {(control) => (
                  <select {...control} class="input" size={5} value={field.value ?? ''} onChange={(e) => pickMetric(e.currentTarget.value)}>
                    <For each={metrics()?.items ?? []}>
                      {(metric) => <option value={metric.id} selected={metric.id === field.value}>{metric.unit.symbol ? `${metric.name} (${unitDisplayName(metric.unit)})` : metric.name}</option>}
                    </For>
                  </select>
                )}
              </Field>
            )}
          </FormField>
        </Show>
        <FormField name="measure">
          {(field) => (
            <Field label="Measured as" error={field.error}>
              {(control) => (
                <select {...control} class="input" value={field.value} onChange={(e) => changeMeasure(e.currentTarget.value as GoalMeasure)}>
                  <For each={measuresFor(source(), unit())}>{([value, label]) => <option value={value} selected={value === field.value}>{label}</option>}</For>
                </select>
              )}
            </Field>
          )}
        </FormField>
      </FormSection>
      <FormSection title="Target" description="The number to reach, and how often it resets.">
        <FormField name="bound">
          {(field, fieldProps) => (
            <Field label="Should be" error={field.error}>
              {(control) => (
                <select {...fieldProps} {...control} class="input" value={field.value}>
                  <For each={Object.entries(BOUND_LABELS)}>{([value, label]) => <option value={value} selected={value === field.value}>{label}</option>}</For>
                </select>
              )}
            </Field>
          )}
        </FormField>
        <Show when={kind().kind === 'kg'}>
          <Field label="Weight unit">
            {(control) => (
              <select {...control} class="input" value={weightUnit()} onChange={(e) => setWeightUnit(e.currentTarget.value as WeightUnit)}>
                <option value="kg">kg</option>
                <option value="lb">lb</option>
              </select>
            )}
          </Field>
        </Show>
        <Show when={getValue(form, 'bound') !== 'max'}>
          <FormField name="targetMin" type="number">
            {(field) => (
              <TargetField label={getValue(form, 'bound') === 'between' ? 'From' : 'Amount'} kind={kind()} weightUnit={weightUnit()}
                value={field.value} error={field.error} onValue={(value) => setValue(form, 'targetMin', value)} />
            )}
          </FormField>
        </Show>
        <Show when={getValue(form, 'bound') !== 'min'}>
          <FormField name="targetMax" type="number">
            {(field) => (
              <TargetField label={getValue(form, 'bound') === 'between' ? 'To' : 'Amount'} kind={kind()} weightUnit={weightUnit()}
                value={field.value} error={field.error} onValue={(value) => setValue(form, 'targetMax', value)} />
            )}
          </FormField>
        </Show>
        <FormField name="period">
          {(field) => (
            <Field label="Per" error={field.error}>
              {(control) => (
                <select {...control} class="input" value={field.value}
                  onChange={(e) => { setValue(form, 'period', e.currentTarget.value as Period | ''); if (!e.currentTarget.value) setValue(form, 'periodEvery', 1); }}>
                  <For each={PERIOD_LABELS}>{([value, label]) => <option value={value} selected={value === field.value}>{label}</option>}</For>
                </select>
              )}
            </Field>
          )}
        </FormField>
        <Show when={getValue(form, 'period')}>
          <FormField name="periodEvery" type="number">
            {(field) => (
              <NumberField label={`Every N ${getValue(form, 'period')}s`} description="1 = every one; 2 = every other." min={1} step={1}
                error={field.error} value={field.value ?? 1} onValue={(value) => setValue(form, 'periodEvery', value ?? Number.NaN)} />
            )}
          </FormField>
        </Show>
      </FormSection>
      <FormSection title="When" description="The window the goal covers.">
        <FormField name="startsOn">
          {(field, fieldProps) => (
            <Field label="Starts" required error={field.error}>
              {(control) => <input {...fieldProps} {...control} class="input" type="date" value={field.value ?? ''} />}
            </Field>
          )}
        </FormField>
        <FormField name="endsOn">
          {(field, fieldProps) => (
            <Field label="Until" description="Last day included. Leave empty to keep going." error={field.error}>
              {(control) => <input {...fieldProps} {...control} class="input" type="date" value={field.value ?? ''} />}
            </Field>
          )}
        </FormField>
      </FormSection>
    </FormPage>
  );
}
