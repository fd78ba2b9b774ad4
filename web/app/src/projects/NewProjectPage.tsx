import { createForm, valiForm } from '@modular-forms/solid';
import { createAsync, useNavigate } from '@solidjs/router';
import * as v from 'valibot';
import { showFormErrors } from '../lib/core/data/form-errors';
import { shownSettings, signedInAccount } from '../main/session/signed-in-account';
import { Field, FormSection } from '../ui/form/Field';
import { FormPage } from '../ui/form/FormPage';
import { defaultStatuses } from './default-statuses';
import { createProject } from './project-requests';

const schema = v.object({
  name: v.pipe(v.string(), v.trim(), v.nonEmpty('Give the project a name.'), v.maxLength(100, 'Keep the name to 100 characters.')),
});
type Values = v.InferInput<typeof schema>;

/** `/projects/create`: a name; the board starts with the default columns. */
export function NewProjectPage() {
  const navigate = useNavigate();
  const account = createAsync(() => signedInAccount());
  const statuses = () => defaultStatuses(account(), shownSettings(account()));
  const [form, { Field: FormField }] = createForm<Values>({ validate: valiForm(schema), initialValues: { name: '' } });
  const submit = async (values: Values) => {
    try {
      const project = await createProject(values.name.trim(), statuses());
      navigate(`/projects/${project.id}`);
    } catch (error) {
      showFormErrors(form, error, ['name']);
    }
  };
  return (
    <FormPage form={form} onSubmit={submit} back={{ href: '/projects', label: 'Projects' }} title="New project"
      description={`A project is a board of cards that move through columns; this one starts with ${statuses().join(', ')}. Change the defaults in Settings, or the columns later in the project.`}
      submitLabel="Create project">
      <FormSection title="Name" description="What the board is called.">
        <FormField name="name">
          {(field, props) => (
            <Field label="Name" required description="A short title for the board." error={field.error}>
              {(control) => <input {...props} {...control} class="input" value={field.value ?? ''} maxLength={200} />}
            </Field>
          )}
        </FormField>
      </FormSection>
    </FormPage>
  );
}
