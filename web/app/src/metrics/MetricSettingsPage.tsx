import { createForm, getValue, setValue, valiForm } from '@modular-forms/solid';
import { createAsync, useNavigate } from '@solidjs/router';
import { createSignal, For, Show } from 'solid-js';
import * as v from 'valibot';
import { showFormErrors } from '../lib/core/data/form-errors';
import { createOneActionAtATime } from '../lib/core/data/one-action-at-a-time';
import { DataSection } from '../ui/data/DataSection';
import { Field, FormSection } from '../ui/form/Field';
import { FormPage } from '../ui/form/FormPage';
import { Button } from '../ui/page/Button';
import { NotFoundPage } from '../ui/page/NotFoundPage';
import { DailyRuleFields } from './DailyRuleFields';
import { deleteMetric, metricById, unitSearch, updateMetric, type MetricChange } from './metric-requests';
import { unitDisplayName, type DailyRule, type Metric } from './metric-values';
import './metrics.css';

const STATEMENT_PROBLEM = 'Enter the statement people agree or disagree with';

type SettingsValues = { name: string; description: string; statement: string; unitId: string; several: boolean; rule: DailyRule };

function settingsSchema(metric: Metric) {
  return v.object({
    name: v.pipe(v.string(), v.trim(), v.nonEmpty('Give the metric a name'), v.maxLength(100, 'Use at most 100 characters.')),
    description: v.pipe(v.string(), v.maxLength(10_000, 'Use at most 10,000 characters.')),
    statement: metric.unit.kind === 'likert'
      ? v.pipe(v.string(), v.trim(), v.nonEmpty(STATEMENT_PROBLEM), v.maxLength(300, STATEMENT_PROBLEM))
      : v.optional(v.string(), ''),
    unitId: v.optional(v.string(), metric.unit.id),
    several: v.boolean(),
    rule: v.string(),
  });
}

function ArchiveAndDelete(props: { metric: Metric }) {
  const navigate = useNavigate();
  const [asking, setAsking] = createSignal(false);
  const { busy, failure, run } = createOneActionAtATime();
  const act = (work: () => Promise<unknown>, then: string) =>
    run(async () => {
      await work();
      navigate(then);
    });
  const archived = () => props.metric.archivedAt !== null;
  return (
    <FormSection title="Archive and delete" description="Archiving hides the metric but keeps its entries.">
      <div class="row-wrap">
        <Button disabled={busy()} onClick={() => void act(() => updateMetric(props.metric.id, { archived: !archived() }), `/metrics/${props.metric.id}`)}>
          {archived() ? 'Restore from archive' : 'Archive'}
        </Button>
        <Show when={!asking()}>
          <Button variant="danger" disabled={busy()} onClick={() => setAsking(true)}>Delete…</Button>
        </Show>
      </div>
      <Show when={asking()}>
        <div class="row-wrap" role="group" aria-label="Delete">
          <p>Delete "{props.metric.name}" and all its entries?</p>
          <Button variant="danger" disabled={busy()} onClick={() => void act(() => deleteMetric(props.metric.id), '/metrics')}>Yes, delete forever</Button>
          <Button ref={(el: HTMLButtonElement) => queueMicrotask(() => el.focus())} onClick={() => setAsking(false)}>Keep</Button>
        </div>
      </Show>
      <Show when={failure()}><p class="form-error" role="alert">{failure()}</p></Show>
    </FormSection>
  );
}

function SettingsForm(props: { metric: Metric }) {
  const navigate = useNavigate();
  const metric = props.metric;
  const [form, { Field: FormField }] = createForm<SettingsValues>({
    validate: valiForm(settingsSchema(metric)),
    initialValues: {
      name: metric.name, description: metric.description, statement: metric.statement ?? '', unitId: metric.unit.id,
      several: metric.allowMultiplePerDay, rule: metric.dailyAgg,
    },
  });
  const offersUnits = metric.unit.kind !== 'boolean' && metric.unit.kind !== 'likert';
  const units = createAsync(async () => (offersUnits ? (await unitSearch('', metric.unit.kind)).items : []));
  const submit = async (values: SettingsValues) => {
    const change: MetricChange = { name: values.name.trim(), description: values.description };
    if (values.unitId && values.unitId !== metric.unit.id) change.unitId = values.unitId;
    if (values.several !== metric.allowMultiplePerDay) change.allowMultiplePerDay = values.several;
    if (values.several && values.rule !== metric.dailyAgg) change.dailyAgg = values.rule;
    if (metric.unit.kind === 'likert' && values.statement.trim() !== metric.statement) change.statement = values.statement.trim();
    try {
      await updateMetric(metric.id, change);
    } catch (error) {
      showFormErrors(form, error, ['name', 'description', 'statement', 'unitId'], { allowMultiplePerDay: 'several', dailyAgg: 'rule' });
      return;
    }
    navigate(`/metrics/${metric.id}`);
  };
  return (
    <FormPage form={form} onSubmit={submit} back={{ href: `/metrics/${metric.id}`, label: metric.name }}
      title={`${metric.name} settings`} description="Rename the metric, change how entries add up, or archive and delete it."
      submitLabel="Save changes" trackName="metric-settings" secondaryActions={undefined}>
      <FormSection title="Details" description="How the metric is named and described.">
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
        <Show when={metric.unit.kind === 'likert'}>
          <FormField name="statement">
            {(field, fieldProps) => (
              <Field label="Statement" required description="The statement people agree or disagree with." error={field.error}>
                {(control) => <input {...fieldProps} {...control} class="input" value={field.value ?? ''} />}
              </Field>
            )}
          </FormField>
        </Show>
      </FormSection>
      <FormSection title="Entries" description="How values are shown and how a day adds up.">
        <Show when={offersUnits}>
          <FormField name="unitId">
            {(field, fieldProps) => (
              <Field label="Display unit" error={field.error}>
                {(control) => (
                  <select {...fieldProps} {...control} class="input" value={field.value}>
                    <For each={units() ?? [metric.unit]}>{(unit) => <option value={unit.id} selected={unit.id === field.value}>{unitDisplayName(unit)}</option>}</For>
                  </select>
                )}
              </Field>
            )}
          </FormField>
        </Show>
        <FormField name="several" type="boolean">{() => <></>}</FormField>
        <FormField name="rule">{() => <></>}</FormField>
        <DailyRuleFields kind={metric.unit.kind} several={getValue(form, 'several') ?? false} rule={(getValue(form, 'rule') ?? 'last') as DailyRule}
          onSeveral={(several) => setValue(form, 'several', several)} onRule={(rule) => setValue(form, 'rule', rule)} />
      </FormSection>
      <ArchiveAndDelete metric={metric} />
    </FormPage>
  );
}

/** Renames a metric, changes how its entries add up, archives or deletes it. */
export function MetricSettingsPage(props: { metricId: string }) {
  const metric = createAsync(() => metricById(props.metricId));
  return (
    <DataSection what="this metric">
      <Show when={metric()} fallback={<NotFoundPage title="Metric not found" message="This metric no longer exists." backHref="/metrics" backLabel="Metrics" />}>
        {(found) => <Show when={found().id} keyed><SettingsForm metric={found()} /></Show>}
      </Show>
    </DataSection>
  );
}
