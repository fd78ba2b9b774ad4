import { createForm, valiForm } from '@modular-forms/solid';
import { createAsync, useNavigate, useSearchParams } from '@solidjs/router';
import { Show } from 'solid-js';
import { showFormErrors } from '../lib/core/data/form-errors';
import { timeZoneOf } from '../lib/core/time/account-time';
import { signedInAccount } from '../main/session/signed-in-account';
import { DataSection } from '../ui/data/DataSection';
import { Field, FormSection } from '../ui/form/Field';
import { FormPage } from '../ui/form/FormPage';
import { NotFoundPage } from '../ui/page/NotFoundPage';
import { entrySchema, type EntryValues } from './entry-form';
import { initialEntryTime, instantOf, nowIn } from './entry-time';
import { logEntry, metricById } from './metric-requests';
import type { Metric } from './metric-values';
import { EntryFields } from './EntryFields';
import './metrics.css';

function NewEntryForm(props: { metric: Metric; zone: string; date?: string; time?: string }) {
  const navigate = useNavigate();
  const maxNow = () => nowIn(props.zone).toString({ smallestUnit: 'minute' });
  const start = initialEntryTime(nowIn(props.zone), props.date, props.time);
  const [form, { Field: FormField }] = createForm<EntryValues>({
    validate: valiForm(entrySchema(props.metric, { when: { max: maxNow, zone: props.zone, instantOf } })),
    initialValues: { value: props.metric.unit.kind === 'boolean' ? false : undefined, note: '', when: start.value },
  });

  const submit = async (values: EntryValues) => {
    const timeChosen = start.fromAddress || values.when !== start.value;
    const note = values.note.trim();
    try {
      await logEntry(props.metric.id, {
        value: values.value!,
        ...(timeChosen ? { occurredAt: instantOf(values.when, props.zone)! } : {}),
        ...(note ? { note } : {}),
      });
    } catch (error) {
      showFormErrors(form, error, ['value', 'note', 'when'], { occurredAt: 'when' });
      return;
    }
    navigate(`/metrics/${props.metric.id}`);
  };

  return (
    <FormPage form={form} onSubmit={submit} back={{ href: `/metrics/${props.metric.id}`, label: props.metric.name }}
      title={`Log ${props.metric.name}`}
      description="Record a new entry. It defaults to right now; pick an earlier time to log something from the past."
      submitLabel="Save entry" trackName="metric-log">
      <FormSection title="Entry" description="What you are recording.">
        <EntryFields metric={props.metric} form={form} />
      </FormSection>
      <FormSection title="When" description="Defaults to now.">
        <FormField name="when">
          {(field, fieldProps) => (
            <Field label="When" required error={field.error}>
              {(control) => <input {...fieldProps} {...control} class="input" type="datetime-local" max={maxNow()} value={field.value ?? ''} />}
            </Field>
          )}
        </FormField>
      </FormSection>
    </FormPage>
  );
}

/** A new entry of a metric, at now or at the address's `date` and `time`. */
export function MetricLogPage(props: { metricId: string }) {
  const metric = createAsync(() => metricById(props.metricId));
  const account = createAsync(() => signedInAccount());
  const [params] = useSearchParams<{ date?: string; time?: string }>();
  return (
    <DataSection what="this metric">
      <Show when={metric()} fallback={<NotFoundPage title="Metric not found" message="This metric no longer exists." backHref="/metrics" backLabel="Metrics" />}>
        {(found) => (
          // The form starts afresh when the metric or the address's date and time change.
          <Show when={`${found().id} ${params.date ?? ''} ${params.time ?? ''}`} keyed>
            <NewEntryForm metric={found()} zone={timeZoneOf(account())} date={params.date} time={params.time} />
          </Show>
        )}
      </Show>
    </DataSection>
  );
}
