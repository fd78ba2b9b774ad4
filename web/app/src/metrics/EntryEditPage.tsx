import { createForm, valiForm } from '@modular-forms/solid';
import { createAsync, useNavigate } from '@solidjs/router';
import { Show } from 'solid-js';
import { showFormErrors } from '../lib/core/data/form-errors';
import { momentText, timeZoneOf } from '../lib/core/time/account-time';
import { signedInAccount } from '../main/session/signed-in-account';
import { DataSection } from '../ui/data/DataSection';
import { FormSection } from '../ui/form/Field';
import { FormPage } from '../ui/form/FormPage';
import { NotFoundPage } from '../ui/page/NotFoundPage';
import { entrySchema, type EntryValues } from './entry-form';
import { correctEntry, entryById, metricById } from './metric-requests';
import type { Metric, MetricLog } from './metric-values';
import { EntryFields } from './EntryFields';
import './metrics.css';

function CorrectionForm(props: { metric: Metric; entry: MetricLog; zone: string }) {
  const navigate = useNavigate();
  const [form] = createForm<EntryValues>({
    validate: valiForm(entrySchema(props.metric)),
    initialValues: { value: props.entry.value, note: props.entry.note, when: '' },
  });
  const submit = async (values: EntryValues) => {
    // Only what changed is sent: the value compared exactly, the note after trimming.
    const change: { value?: number | boolean; note?: string } = {};
    if (values.value !== props.entry.value) change.value = values.value;
    if (values.note.trim() !== props.entry.note) change.note = values.note.trim();
    try {
      if (Object.keys(change).length > 0) await correctEntry(props.metric.id, props.entry.id, change);
    } catch (error) {
      showFormErrors(form, error, ['value', 'note']);
      return;
    }
    navigate(`/metrics/${props.metric.id}`);
  };
  return (
    <FormPage form={form} onSubmit={submit} back={{ href: `/metrics/${props.metric.id}/logs`, label: 'History' }}
      title={`Edit ${props.metric.name} entry`}
      description={`Recorded ${momentText(props.entry.occurredAt, props.zone)}. When an entry happened can't be changed; delete it and log it again to move it.`}
      submitLabel="Save changes" trackName="metric-entry-edit">
      <FormSection title="Entry" description="The value and any note on it.">
        <EntryFields metric={props.metric} form={form} />
      </FormSection>
    </FormPage>
  );
}

/** Corrects the value or note of one entry. */
export function EntryEditPage(props: { metricId: string; logId: string }) {
  const metric = createAsync(() => metricById(props.metricId));
  const entry = createAsync(() => entryById(props.metricId, props.logId));
  const account = createAsync(() => signedInAccount());
  const missing = () => (
    <NotFoundPage title="Entry not found" message="This entry no longer exists."
      backHref={metric() ? `/metrics/${props.metricId}/logs` : '/metrics'} backLabel={metric() ? 'History' : 'Metrics'} />
  );
  return (
    <DataSection what="this entry">
      <Show when={metric() && entry()} fallback={missing()}>
        <CorrectionForm metric={metric()!} entry={entry()!} zone={timeZoneOf(account())} />
      </Show>
    </DataSection>
  );
}
