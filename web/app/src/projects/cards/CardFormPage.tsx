import { createForm, getValue, setError, valiForm } from '@modular-forms/solid';
import { createAsync, useNavigate } from '@solidjs/router';
import * as v from 'valibot';
import { For } from 'solid-js';
import { showFormErrors } from '../../lib/core/data/form-errors';
import { signedInAccount } from '../../main/session/signed-in-account';
import { Field, FieldGrid, FormSection } from '../../ui/form/Field';
import { FormPage } from '../../ui/form/FormPage';
import { timeZoneOf } from '../../lib/core/time/account-time';
import { instantOfLocal, localInputOf } from '../local-date-time';
import { createCard, moveCard, updateCard, type Project, type ProjectItem } from '../project-requests';

const schema = v.object({
  title: v.pipe(v.string(), v.trim(), v.nonEmpty('Give the card a title.'), v.maxLength(500, 'Keep the title to 500 characters.')),
  status: v.string(),
  startAt: v.string(),
  dueAt: v.string(),
  details: v.string(),
});
type Values = v.InferInput<typeof schema>;

/** "New card" or "Edit card" on a project's board. */
export function CardFormPage(props: { project: Project; card?: ProjectItem; status?: string }) {
  const navigate = useNavigate();
  const account = createAsync(() => signedInAccount());
  const zone = () => timeZoneOf(account());
  const firstStatus = () => (props.status && props.project.statuses.includes(props.status) ? props.status : props.project.statuses[0]!);
  const [form, { Field: FormField }] = createForm<Values>({
    validate: valiForm(schema),
    initialValues: {
      title: props.card?.title ?? '',
      status: props.card?.status ?? firstStatus(),
      startAt: localInputOf(props.card?.startAt ?? null, zone()),
      dueAt: localInputOf(props.card?.dueAt ?? null, zone()),
      details: props.card?.details ?? '',
    },
  });
  const back = () => (props.card
    ? { href: `/projects/${props.project.id}/items/${props.card.id}`, label: props.card.title }
    : { href: `/projects/${props.project.id}`, label: props.project.name });

  const submit = async (values: Values) => {
    const startAt = instantOfLocal(values.startAt, zone());
    const dueAt = instantOfLocal(values.dueAt, zone());
    if (startAt === undefined) return setError(form, 'startAt', 'Enter a date and time.');
    if (dueAt === undefined) return setError(form, 'dueAt', 'Enter a date and time.');
    if (startAt && dueAt && startAt > dueAt) return setError(form, 'startAt', 'Must not be after the due date.');
    const fields = { title: values.title.trim(), details: values.details, startAt, dueAt };
    try {
      if (props.card) {
        await updateCard(props.card.id, fields);
        // A new column puts the card at its end.
        if (values.status !== props.card.status) await moveCard(props.card.id, values.status, Number.MAX_SAFE_INTEGER);
        navigate(`/projects/${props.project.id}/items/${props.card.id}`);
      } else {
        await createCard(props.project.id, { ...fields, status: values.status });
        navigate(`/projects/${props.project.id}`);
      }
    } catch (error) {
      showFormErrors(form, error, ['title', 'status', 'startAt', 'dueAt', 'details']);
    }
  };

  return (
    <FormPage form={form} onSubmit={submit} back={back()} title={props.card ? 'Edit card' : 'New card'}
      description={`On the ${props.project.name} board.`} submitLabel={props.card ? 'Save card' : 'Create card'}>
      <FormSection title="Card">
        <FormField name="title">
          {(field, fieldProps) => (
            <Field label="Title" required error={field.error}>
              {(control) => <input {...fieldProps} {...control} class="input" value={field.value ?? ''} />}
            </Field>
          )}
        </FormField>
        <FormField name="status">
          {(field, fieldProps) => (
            <Field label="Status" error={field.error}>
              {(control) => (
                <select {...fieldProps} {...control} class="input" value={field.value}>
                  <For each={props.project.statuses}>{(status) => <option value={status}>{status}</option>}</For>
                </select>
              )}
            </Field>
          )}
        </FormField>
      </FormSection>
      <FormSection title="Dates" description={`Optional. The due time shows on the card. Times are in ${zone()}.`}>
        <FieldGrid>
          <FormField name="startAt">
            {(field, fieldProps) => (
              <Field label="Start" error={field.error}>
                {(control) => <input {...fieldProps} {...control} class="input" type="datetime-local" value={field.value ?? ''} />}
              </Field>
            )}
          </FormField>
          <FormField name="dueAt">
            {(field, fieldProps) => (
              <Field label="Due" error={field.error}>
                {(control) => <input {...fieldProps} {...control} class="input" type="datetime-local" value={field.value ?? ''}
                  min={getValue(form, 'startAt') || undefined} />}
              </Field>
            )}
          </FormField>
        </FieldGrid>
      </FormSection>
      <FormSection title="Details" description="Notes, checklists and links, in Markdown.">
        <FormField name="details">
          {(field, fieldProps) => (
            <Field label="Details" hiddenLabel error={field.error}>
              {(control) => <textarea {...fieldProps} {...control} class="input" rows="8" value={field.value ?? ''} />}
            </Field>
          )}
        </FormField>
      </FormSection>
    </FormPage>
  );
}
