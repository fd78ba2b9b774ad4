import { Field as FormField, setValue, type FormStore } from '@modular-forms/solid';
import { Field } from '../ui/form/Field';
import { NOTE_LIMIT, SET_BY_VALUE_INPUT, type EntryValues } from './entry-form';
import type { Metric } from './metric-values';
import { ValueInput } from './ValueInput';

/** The value in the metric's unit and the note, as a new entry and a correction both ask them. */
export function EntryFields(props: { metric: Metric; form: FormStore<EntryValues, undefined> }) {
  return (
    <>
      <FormField of={props.form} name="value" type={SET_BY_VALUE_INPUT}>
        {(field) => (
          <ValueInput metric={props.metric} value={field.value} error={field.error}
            onChange={(value) => setValue(props.form, 'value', value)} />
        )}
      </FormField>
      <FormField of={props.form} name="note">
        {(field, fieldProps) => (
          <Field label="Note" error={field.error}>
            {(control) => <textarea {...fieldProps} {...control} class="input" rows={3} maxLength={NOTE_LIMIT} value={field.value ?? ''} />}
          </Field>
        )}
      </FormField>
    </>
  );
}
