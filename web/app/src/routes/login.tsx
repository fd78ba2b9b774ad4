import { createForm, reset, setValue, valiForm } from '@modular-forms/solid';
import { createAsync, useNavigate, useSearchParams } from '@solidjs/router';
import MailIcon from 'lucide-solid/icons/mail';
import * as v from 'valibot';
import { createEffect, createSignal, Match, onCleanup, onMount, Show, Switch } from 'solid-js';
import { errorText } from '../lib/core/api/error-text';
import { showFormErrors } from '../lib/core/data/form-errors';
import { readStored } from '../lib/core/storage/local-storage';
import { LAST_ACCOUNT_KEY } from '../lib/core/storage/storage-keys';
import { IN_DESKTOP_SHELL } from '../main/desktop-shell-flag';
import { markerSaysSignedOut } from '../main/session/account-change-check';
import { runsAsInstalledIosApp } from '../main/session/installed-ios-app';
import { verifyAddressFromPasted } from '../main/session/pasted-sign-in-link';
import { createResendCountdown } from '../main/session/resend-countdown';
import { storeReturnAddress } from '../main/session/return-address';
import { guestAccount } from '../main/session/signed-in-account';
import { requestMagicLink } from '../main/session/session-requests';
import { Field } from '../ui/form/Field';
import { KitForm } from '../ui/form/KitForm';
import { Mark } from '../ui/icons/Mark';
import { PUBLIC_SITE } from '../legal/LegalFrame';
import { buttonClass } from '../ui/page/Button';

const schema = v.object({
  email: v.pipe(
    v.string(),
    v.trim(),
    v.toLowerCase(),
    v.nonEmpty('Enter a valid email address'),
    v.email('Enter a valid email address'),
  ),
});
type Values = v.InferInput<typeof schema>;

const SESSION_ENDED_LEAD =
  'Your session has ended. Sign in again to pick up where you left off: edits that had not been saved are kept on this device.';

/** The e-mail address that `#email=…` in the address brings, removing the fragment. */
function takeEmailFromFragment(): string {
  const fragment = new URLSearchParams(location.hash.slice(1));
  const email = fragment.get('email');
  if (email === null) return '';
  history.replaceState(history.state, '', location.pathname + location.search);
  return email;
}

function CheckYourEmail(props: { email: string; next: string | null; onDifferentEmail: () => void }) {
  const countdown = createResendCountdown();
  countdown.restart();
  const [sending, setSending] = createSignal(false);
  const [resendFailed, setResendFailed] = createSignal(false);
  const [pasted, setPasted] = createSignal('');
  const pastedIsInvalid = () => verifyAddressFromPasted(pasted()) === 'invalid';

  const resend = async () => {
    if (sending() || countdown.seconds() > 0) return;
    setSending(true);
    setResendFailed(false);
    try {
      await requestMagicLink(props.email);
      storeReturnAddress(props.next);
      countdown.restart();
    } catch {
      setResendFailed(true);
    } finally {
      setSending(false);
    }
  };

  const onPaste = (text: string) => {
    setPasted(text);
    const address = verifyAddressFromPasted(text);
    if (address !== null && address !== 'invalid') location.replace(address);
  };

  return (
    <>
      <h1>Check your email</h1>
      <p role="status">
        If an account can be used for {props.email}, a sign-in link is on its way. It expires in 15 minutes and works once.
      </p>
      <Show when={runsAsInstalledIosApp()}>
        <p>Don't tap the link: it would open in Safari. Touch and hold it, choose Copy Link, and paste it here.</p>
        <Field label="Sign-in link" error={pastedIsInvalid() ? "That isn't a sign-in link. Copy the whole link from the email." : undefined}>
          {(control) => (
            <input {...control} class="input" type="url" autocomplete="off" value={pasted()} onInput={(e) => onPaste(e.currentTarget.value)} />
          )}
        </Field>
      </Show>
      <div class="row-wrap">
        <button type="button" class={buttonClass('secondary')} disabled={sending() || countdown.seconds() > 0} onClick={() => void resend()}>
          {sending() ? 'Sending…' : countdown.seconds() > 0 ? `Send again in ${countdown.seconds()} s` : 'Send the link again'}
        </button>
        <button type="button" class={buttonClass('ghost')} onClick={() => props.onDifferentEmail()}>Use a different email</button>
      </div>
      <Show when={resendFailed()}>
        <p role="alert" class="form-error">The link could not be sent. Try again in a moment.</p>
      </Show>
    </>
  );
}

function EmailSignIn(props: { next: string | null; lead: string }) {
  const [sentTo, setSentTo] = createSignal<string | null>(null);
  const [form, { Field: FormField }] = createForm<Values>({
    validate: valiForm(schema),
    initialValues: { email: takeEmailFromFragment() },
  });

  const submit = async (values: Values) => {
    const email = v.parse(schema, values).email;
    try {
      await requestMagicLink(email);
    } catch (error) {
      showFormErrors(form, error, ['email']);
      return;
    }
    storeReturnAddress(props.next);
    setSentTo(email);
  };

  const differentEmail = () => {
    reset(form, { initialValues: { email: '' } });
    setSentTo(null);
  };

  return (
    <Show
      when={sentTo()}
      fallback={<>
        <h1>Sign in</h1>
        <p class="muted">{props.lead}</p>
        <KitForm of={form} onSubmit={submit} class="form-section-fields">
          <FormField name="email">
            {(field, fieldProps) => (
              <Field label="Email" required error={field.error}>
                {(control) => (
                  <input {...fieldProps} {...control} class="input" type="email" autocomplete="email" autofocus
                    value={field.value ?? ''} onBlur={(e) => { fieldProps.onBlur(e); setValue(form, 'email', e.currentTarget.value.trim().toLowerCase(), { shouldValidate: false }); }} />
                )}
              </Field>
            )}
          </FormField>
          <button type="submit" class={buttonClass('primary')} disabled={form.submitting}>
            <MailIcon size={16} aria-hidden="true" /> {form.submitting ? 'Sending…' : 'Email me a sign-in link'}
          </button>
        </KitForm>
      </>}
    >
      {(email) => <CheckYourEmail email={email()} next={props.next} onDifferentEmail={differentEmail} />}
    </Show>
  );
}

type DesktopState = { kind: 'idle' } | { kind: 'waiting' } | { kind: 'finishing' };

function shellErrorText(error: unknown): string {
  return typeof error === 'string' ? error : errorText(error);
}

function DesktopSignIn(props: { next: string | null }) {
  const [state, setState] = createSignal<DesktopState>({ kind: 'idle' });
  const [failure, setFailure] = createSignal<string | null>(null);
  const bridge = import('../main/session/desktop-sign-in');

  onMount(() => {
    let unsubscribe: (() => void) | undefined;
    let gone = false;
    void bridge
      .then((desktop) =>
        desktop.listenForHandOff((handOff) => {
          setFailure(null);
          setState({ kind: 'finishing' });
          desktop.finishDesktopSignIn(handOff).catch((error: unknown) => {
            setFailure(`Could not sign you in: ${shellErrorText(error)}`);
            setState({ kind: 'idle' });
          });
        }),
      )
      .then((stop) => (gone ? stop() : (unsubscribe = stop)))
      .catch((error: unknown) => setFailure(`Could not sign you in: ${shellErrorText(error)}`));
    onCleanup(() => {
      gone = true;
      unsubscribe?.();
    });
  });

  const start = async () => {
    setFailure(null);
    try {
      await (await bridge).startDesktopSignIn(props.next);
      setState({ kind: 'waiting' });
    } catch (error) {
      setFailure(shellErrorText(error));
    }
  };

  return (
    <>
      <Show when={state().kind !== 'finishing'} fallback={<p role="status">Signing you in…</p>}>
        <button type="button" class={buttonClass('primary')} onClick={() => void start()}>
          {state().kind === 'waiting' ? 'Open the browser again' : 'Sign in with your browser'}
        </button>
        <Show when={state().kind === 'waiting'}>
          <p role="status">Finish signing in in your browser, then come back here.</p>
        </Show>
      </Show>
      <Show when={failure()}><p role="alert" class="form-error">{failure()}</p></Show>
    </>
  );
}

/** Sign in: by e-mailed link in a browser, through the system browser in the desktop app. Guests only. */
export default function SignIn() {
  const navigate = useNavigate();
  const [params] = useSearchParams();
  const next = () => (typeof params.next === 'string' ? params.next : null);
  const account = createAsync(() => guestAccount());
  createEffect(() => { if (account()) navigate('/', { replace: true }); });
  onMount(() => (document.title = 'Sign in · Morvantile'));

  const marker = readStored(LAST_ACCOUNT_KEY);
  const sessionEnded = () => next() !== null && marker !== null && !markerSaysSignedOut(marker);
  const lead = () =>
    sessionEnded()
      ? SESSION_ENDED_LEAD
      : IN_DESKTOP_SHELL
        ? 'Your browser opens to sign you in, then brings you back here.'
        : 'We email you a link. No password to remember.';

  return (
    <main id="main" tabindex="-1" class="sign-in">
      <a href={PUBLIC_SITE} class="not-found-brand"><Mark size={32} /> Morvantile</a>
      <Switch>
        <Match when={IN_DESKTOP_SHELL}>
          <h1>Sign in</h1>
          <p class="muted">{lead()}</p>
          <DesktopSignIn next={next()} />
        </Match>
        <Match when={!IN_DESKTOP_SHELL}>
          <EmailSignIn next={next()} lead={lead()} />
        </Match>
      </Switch>
      <nav class="row-wrap" aria-label="Legal"><a href="/terms">Terms</a><a href="/privacy">Privacy</a></nav>
    </main>
  );
}
