import { createForm, FormError, setValue, valiForm } from '@modular-forms/solid';
import { Switch } from '@kobalte/core/switch';
import * as v from 'valibot';
import { createSignal, Show } from 'solid-js';
import { Field, FieldGrid, FormSection } from '../ui/form/Field';
import { FormPage } from '../ui/form/FormPage';
import { NumberField } from '../ui/form/NumberField';

const schema = v.object({
  name: v.pipe(v.string(), v.trim(), v.nonEmpty('Enter a name')),
  email: v.pipe(v.string(), v.trim(), v.nonEmpty('Enter an email address'), v.email('Enter a valid email address')),
  amount: v.optional(v.nullable(v.number())),
  notes: v.optional(v.string()),
  size: v.optional(v.string()),
  when: v.optional(v.string()),
  generalError: v.optional(v.boolean()),
});
type Values = v.InferInput<typeof schema>;

/** The shared form page with its sections, fields, number field and problem summary. */
export function GalleryForm() {
  const [form, { Field: FormField }] = createForm<Values>({
    validate: valiForm(schema),
    initialValues: { name: '', email: '', amount: null, notes: '', size: 'm', when: '', generalError: false },
  });
  const [saved, setSaved] = createSignal<string | null>(null);

  const submit = async (values: Values) => {
    await new Promise((resolve) => setTimeout(resolve, 200));
    if (values.generalError) throw new FormError<Values>('The server could not save this example. Try again in a moment.');
    setSaved(`Saved ${values.name}${values.amount != null ? ` with amount ${values.amount}` : ''}.`);
  };

  return (
    <FormPage form={form} onSubmit={submit} back={{ href: '/admin', label: 'Admin' }} title="Example form"
      description="Every field of the kit, with the problem summary on submit." submitLabel="Save example" trackName="gallery-form-save">
      <FormSection title="About you" description="Text fields with their labels, hints and errors.">
        <FieldGrid>
          <FormField name="name">
            {(field, props) => (
              <Field label="Name" required description="What we call you." error={field.error}>
                {(control) => <input {...props} {...control} class="input" value={field.value ?? ''} />}
              </Field>
            )}
          </FormField>
          <FormField name="email">
            {(field, props) => (
              <Field label="Email" required error={field.error}>
                {(control) => <input {...props} {...control} class="input" type="email" value={field.value ?? ''} />}
              </Field>
            )}
          </FormField>
        </FieldGrid>
      </FormSection>
      <FormSection title="Details">
        <FormField name="amount" type="number">
          {(field) => (
            <NumberField label="Amount" description="Try 1,5 or 1.234,5; Arrow Up and Down step by 0.5." min={0} max={100} step={0.5}
              value={field.value} error={field.error} onValue={(value) => setValue(form, 'amount', value)} />
          )}
        </FormField>
        <FormField name="notes">
          {(field, props) => (
            <Field label="Notes" error={field.error}>
              {(control) => <textarea {...props} {...control} class="input" rows="3" value={field.value ?? ''} />}
            </Field>
          )}
        </FormField>
        <FieldGrid>
          <FormField name="size">
            {(field, props) => (
              <Field label="Size" error={field.error}>
                {(control) => (
                  <select {...props} {...control} class="input" value={field.value}>
                    <option value="s">Small</option><option value="m">Medium</option><option value="l">Large</option>
                  </select>
                )}
              </Field>
            )}
          </FormField>
          <FormField name="when">
            {(field, props) => (
              <Field label="Date and time" error={field.error}>
                {(control) => <input {...props} {...control} class="input" type="datetime-local" value={field.value ?? ''} />}
              </Field>
            )}
          </FormField>
        </FieldGrid>
        <FormField name="generalError" type="boolean">
          {(field, props) => (
            <Field label="Answer with a general error" inline description="The save fails as a whole, not on a field.">
              {(control) => <input {...props} {...control} type="checkbox" checked={field.value ?? false} />}
            </Field>
          )}
        </FormField>
        <fieldset class="form-section-fields">
          <legend>Reminder</legend>
          <label class="field-inline-line"><input type="radio" name="gallery-reminder" value="none" checked /> None</label>
          <label class="field-inline-line"><input type="radio" name="gallery-reminder" value="day" /> A day before</label>
        </fieldset>
        <Switch class="switch" defaultChecked>
          <Switch.Input class="visually-hidden" />
          <Switch.Control class="switch-control"><Switch.Thumb class="switch-thumb" /></Switch.Control>
          <Switch.Label>Toggle</Switch.Label>
        </Switch>
      </FormSection>
      <Show when={saved()}><p role="status">{saved()}</p></Show>
    </FormPage>
  );
}
