import { createForm, getValue, setValue, valiForm } from '@modular-forms/solid';
import { createAsync, useNavigate } from '@solidjs/router';
import { createSignal, For, Show } from 'solid-js';
import * as v from 'valibot';
import { showFormErrors } from '../lib/core/data/form-errors';
import { Field, FormSection } from '../ui/form/Field';
import { FormPage } from '../ui/form/FormPage';
import { Button } from '../ui/page/Button';
import { DailyRuleFields } from './DailyRuleFields';
import { createMetric, createUnit, unitSearch } from './metric-requests';
import { customUnitCode, defaultsFor, rulesFor, UNIT_KIND_LABELS, unitDisplayName, type DailyRule, type Unit, type UnitKind } from './metric-values';
import './metrics.css';

type CreateValues = {
  name: string;
  description: string;
  unitId: string;
  custom: boolean;
  unitName: string;
  symbol: string;
  kind: string;
  statement: string;
  several: boolean;
  rule: string;
};

const CUSTOM_KINDS = (Object.keys(UNIT_KIND_LABELS) as UnitKind[]).filter((kind) => kind !== 'likert');

const schemaFor = (kind: () => UnitKind | undefined) => v.pipe(
  v.object({
    name: v.pipe(v.string(), v.trim(), v.nonEmpty('Give the metric a name'), v.maxLength(100, 'Use at most 100 characters.')),
    description: v.pipe(v.string(), v.maxLength(10_000, 'Use at most 10,000 characters.')),
    // Fields that are not shown (the other way of choosing a unit, rules before the kind is known) send nothing.
    unitId: v.optional(v.string(), ''),
    custom: v.optional(v.boolean(), false),
    unitName: v.optional(v.string(), ''),
    symbol: v.optional(v.string(), ''),
    kind: v.optional(v.string(), 'scalar'),
    statement: v.optional(v.string(), ''),
    several: v.optional(v.boolean(), false),
    rule: v.optional(v.string(), 'last'),
  }),
  v.forward(v.check((form) => form.custom || form.unitId !== '', 'Choose a unit'), ['unitId']),
  v.forward(v.check((form) => !form.custom || form.unitName.trim() !== '', 'Give the unit a name'), ['unitName']),
  v.forward(v.check((form) => !form.custom || form.symbol.trim() !== '', 'Give the unit a symbol'), ['symbol']),
  v.forward(
    v.check((form) => kind() !== 'likert' || (form.statement.trim() !== '' && form.statement.trim().length <= 300),
      'Enter the statement people agree or disagree with'),
    ['statement'],
  ),
);

/** Makes a metric on an existing unit or on a custom one made first. */
export function MetricCreatePage() {
  const navigate = useNavigate();
  const [query, setQuery] = createSignal('');
  const units = createAsync(() => unitSearch(query().trim(), undefined));
  const [chosen, setChosen] = createSignal<Unit>();
  const [form, { Field: FormField }] = createForm<CreateValues>({
    validate: valiForm(schemaFor(() => kind())),
    initialValues: {
      name: '', description: '', unitId: '', custom: false, unitName: '', symbol: '', kind: 'scalar', statement: '',
      several: false, rule: 'last',
    },
  });
  const custom = () => getValue(form, 'custom') ?? false;
  const kind = (): UnitKind | undefined => (custom() ? (getValue(form, 'kind') as UnitKind) : chosen()?.kind);
  const applyDefaults = (next: UnitKind | undefined) => {
    if (!next) return;
    const defaults = defaultsFor(next);
    setValue(form, 'several', defaults.allowMultiplePerDay);
    setValue(form, 'rule', defaults.dailyAgg);
  };
  const chooseUnit = (id: string) => {
    const unit = units()?.items.find((each) => each.id === id);
    setChosen(unit);
    setValue(form, 'unitId', id);
    applyDefaults(unit?.kind);
  };

  const submit = async (values: CreateValues) => {
    const unitKind = kind();
    try {
      let unitId = values.unitId;
      if (values.custom) {
        const unit = await createUnit({
          code: customUnitCode(values.unitName, values.symbol), name: values.unitName.trim(), symbol: values.symbol.trim(),
          kind: values.kind as UnitKind,
        });
        unitId = unit.id;
        setValue(form, 'custom', false);
        setChosen(unit);
        setValue(form, 'unitId', unit.id);
      }
      const rule = values.rule as DailyRule;
      const metric = await createMetric({
        name: values.name.trim(), unitId, description: values.description, allowMultiplePerDay: values.several,
        ...(values.several && unitKind && rulesFor(unitKind).includes(rule) ? { dailyAgg: rule } : {}),
        ...(unitKind === 'likert' ? { statement: values.statement.trim() } : {}),
      });
      navigate(`/metrics/${metric.id}`);
    } catch (error) {
      showFormErrors(form, error, ['name', 'description', 'statement']);
    }
  };

  return (
    <FormPage form={form} onSubmit={submit} back={{ href: '/metrics', label: 'Metrics' }} title="New metric"
      description="Something you want to record over time: a weight, a mood, minutes of focus." submitLabel="Create metric"
      trackName="metric-create">
      <FormSection title="Details" description="What it is called and what it is for.">
        <FormField name="name">
          {(field, fieldProps) => (
            <Field label="Name" required error={field.error}>
              {(control) => <input {...fieldProps} {...control} class="input" maxLength={100} value={field.value ?? ''} />}
            </Field>
          )}
        </FormField>
        <FormField name="description">
          {(field, fieldProps) => (
            <Field label="Description" error={field.error}>
              {(control) => <textarea {...fieldProps} {...control} class="input" rows={3} maxLength={10_000} value={field.value ?? ''} />}
            </Field>
          )}
        </FormField>
      </FormSection>
      <FormSection title="Unit" description="What each entry is measured in.">
        <FormField name="custom" type="boolean">{() => <></>}</FormField>
        <Show
          when={custom()}
          fallback={
            <>
              <Field label="Search units" hiddenLabel>
                {(control) => <input {...control} class="input" type="search" placeholder="Search units…" value={query()} onInput={(e) => setQuery(e.currentTarget.value)} />}
              </Field>
              <FormField name="unitId">
                {(field) => (
                  <Field label="Unit" required error={field.error}>
                    {(control) => (
                      <select {...control} class="input" size={6} value={field.value ?? ''} onChange={(e) => chooseUnit(e.currentTarget.value)}>
                        <For each={units()?.items ?? []}>
                          {(unit) => <option value={unit.id} selected={unit.id === field.value}>{unitDisplayName(unit)} — {UNIT_KIND_LABELS[unit.kind]}</option>}
                        </For>
                      </select>
                    )}
                  </Field>
                )}
              </FormField>
              <div class="row-wrap">
                <Button onClick={() => { setValue(form, 'custom', true); applyDefaults(getValue(form, 'kind') as UnitKind); }}>Custom unit</Button>
              </div>
            </>
          }
        >
          <FormField name="unitName">
            {(field, fieldProps) => (
              <Field label="Unit name" required error={field.error}>
                {(control) => <input {...fieldProps} {...control} class="input" maxLength={100} value={field.value ?? ''} />}
              </Field>
            )}
          </FormField>
          <FormField name="symbol">
            {(field, fieldProps) => (
              <Field label="Symbol" required description="Shown next to values, e.g. bpm" error={field.error}>
                {(control) => <input {...fieldProps} {...control} class="input" maxLength={10} value={field.value ?? ''} />}
              </Field>
            )}
          </FormField>
          <FormField name="kind">
            {(field, fieldProps) => (
              <Field label="Kind" error={field.error}>
                {(control) => (
                  <select {...fieldProps} {...control} class="input" value={field.value}
                    onChange={(e) => { setValue(form, 'kind', e.currentTarget.value); applyDefaults(e.currentTarget.value as UnitKind); }}>
                    <For each={CUSTOM_KINDS}>{(each) => <option value={each}>{UNIT_KIND_LABELS[each]}</option>}</For>
                  </select>
                )}
              </Field>
            )}
          </FormField>
          <div class="row-wrap">
            <Button onClick={() => { setValue(form, 'custom', false); applyDefaults(chosen()?.kind); }}>Use an existing unit</Button>
          </div>
        </Show>
        <Show when={kind() === 'likert'}>
          <FormField name="statement">
            {(field, fieldProps) => (
              <Field label="Statement" required error={field.error}
                description={'The statement you answer from "Strongly disagree" to "Strongly agree", e.g. "I felt calm today."'}>
                {(control) => <input {...fieldProps} {...control} class="input" maxLength={300} value={field.value ?? ''} />}
              </Field>
            )}
          </FormField>
        </Show>
      </FormSection>
      <Show when={kind()}>
        {(known) => (
          <FormSection title="Entries" description="How often you can log, and how a day adds up.">
            <FormField name="several" type="boolean">{() => <></>}</FormField>
            <FormField name="rule">{() => <></>}</FormField>
            <DailyRuleFields kind={known()} several={getValue(form, 'several') ?? false} rule={(getValue(form, 'rule') ?? 'last') as DailyRule}
              onSeveral={(several) => setValue(form, 'several', several)} onRule={(rule) => setValue(form, 'rule', rule)} />
          </FormSection>
        )}
      </Show>
    </FormPage>
  );
}
