import { createForm, valiForm } from '@modular-forms/solid';
import { A } from '@solidjs/router';
import * as v from 'valibot';
import { leavePage } from '../lib/core/api/page-leave';
import { showFormErrors } from '../lib/core/data/form-errors';
import { IN_DESKTOP_SHELL } from '../main/desktop-shell-flag';
import type { Account } from '../main/session/account';
import { closeAccountSession } from '../main/session/end-of-account-session';
import { Field, FormSection } from '../ui/form/Field';
import { FormPage } from '../ui/form/FormPage';
import { PUBLIC_SITE } from '../legal/LegalFrame';
import { deleteAccountConfirmed } from './account-requests';

const DELETED_LIST =
  'notes, chats, files, diagrams, projects, your schedule, goals, metrics, workouts and fitness plans, food log and recipes, flashcards and timers';

/** The typed address counts when, trimmed and lower-cased, it is the account's own. */
export function confirmsAccountEmail(typed: string, accountEmail: string): boolean {
  return typed.trim().toLowerCase() === accountEmail.toLowerCase();
}

/** Deletes the account and everything in it, once its e-mail address is typed. */
export function DeleteAccountPage(props: { account: Account }) {
  const schema = v.object({
    email: v.pipe(
      v.string(),
      v.check((typed) => confirmsAccountEmail(typed, props.account.email), 'Type your account email to confirm'),
    ),
  });
  const [form, { Field: FormField }] = createForm<v.InferInput<typeof schema>>({
    validate: valiForm(schema),
    initialValues: { email: '' },
  });

  const submit = async (values: { email: string }) => {
    try {
      await deleteAccountConfirmed(values.email.trim().toLowerCase());
    } catch (error) {
      showFormErrors(form, error, ['email']);
      return;
    }
    await closeAccountSession();
    await leavePage(IN_DESKTOP_SHELL ? '/login' : PUBLIC_SITE);
  };

  return (
    <FormPage form={form} onSubmit={submit} back={{ href: '/account', label: 'Account' }} title="Delete account"
      description={`Permanently deletes your account and everything in it: ${DELETED_LIST}. This can't be undone.`}
      submitLabel="Delete everything" submittingLabel="Deleting…" trackName="account-delete">
      <FormSection title="Before you go" description="Keep a copy of your data first.">
        <p><A href="/account/export">Export your data</A></p>
      </FormSection>
      <FormSection title="Confirm" description="Type the email address of this account to confirm.">
        <FormField name="email">
          {(field, fieldProps) => (
            <Field label="Email" required description={props.account.email} error={field.error}>
              {(control) => <input {...fieldProps} {...control} class="input" type="email" autocomplete="off" value={field.value ?? ''} />}
            </Field>
          )}
        </FormField>
      </FormSection>
    </FormPage>
  );
}
