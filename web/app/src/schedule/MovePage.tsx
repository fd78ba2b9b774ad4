import { createForm, type FormErrors } from '@modular-forms/solid';
import { useNavigate } from '@solidjs/router';
import { Show } from 'solid-js';
import { showFormErrors } from '../lib/core/data/form-errors';
import { Field, FieldGrid, FormSection } from '../ui/form/Field';
import { FormPage } from '../ui/form/FormPage';
import { twelveHourTime } from './rule-summary';
import { longDateText } from './day-texts';
import { moveOccurrence, type Schedule } from './schedule-requests';

type MoveValues = { date: string; time: string };

/** Moves one occurrence of a schedule to another day and time. */
export function MovePage(props: { schedule: Schedule; originalDate: string; to?: string; time?: string }) {
  const navigate = useNavigate();
  const once = () => props.schedule.freq === 'once';
  const [form, { Field: FormField }] = createForm<MoveValues>({
    initialValues: { date: props.to ?? props.originalDate, time: props.time ?? props.schedule.timeOfDay ?? '' },
    validate: (v) => (v.date ? {} : { date: 'Choose a date' }) as FormErrors<MoveValues>,
  });
  const description = () => once()
    ? 'Pick the new day and time.'
    : `Only the ${longDateText(props.originalDate)} occurrence moves. The schedule keeps its usual days and ${props.schedule.timeOfDay ? twelveHourTime(props.schedule.timeOfDay) : 'any time'}.`;
  const submit = async (v: MoveValues) => {
    try {
      await moveOccurrence(props.schedule.id, props.originalDate, v.date, v.time ? v.time.slice(0, 5) : null);
    } catch (error) {
      showFormErrors(form, error, ['date', 'timeOfDay'], { timeOfDay: 'time' });
      return;
    }
    navigate(`/schedule?view=day&date=${v.date}`);
  };
  return (
    <FormPage form={form} onSubmit={submit} back={{ href: '/schedule', label: 'Schedule' }} title={`Move ${props.schedule.name}`}
      description={description()} submitLabel="Move" submittingLabel="Moving…" trackName="schedule-move">
      <FormSection title="New time"
        description={<Show when={!once()}>Moving it back to its own day and time puts it back on the schedule as usual.</Show>}>
        <FieldGrid>
          <FormField name="date">
            {(field, fieldProps) => (
              <Field label="Date" required error={field.error}>
                {(control) => <input {...fieldProps} {...control} class="input" type="date" value={field.value ?? ''} />}
              </Field>
            )}
          </FormField>
          <FormField name="time">
            {(field, fieldProps) => (
              <Field label="Time" description="Leave empty for any time that day." error={field.error}>
                {(control) => <input {...fieldProps} {...control} class="input" type="time" value={field.value ?? ''} />}
              </Field>
            )}
          </FormField>
        </FieldGrid>
      </FormSection>
    </FormPage>
  );
}
