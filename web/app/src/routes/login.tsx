import { createSignal, onMount, Show } from 'solid-js';
import { createAsync, useNavigate } from '@solidjs/router';
import { createEffect } from 'solid-js';
import { errorText } from '../lib/core/api/error-text';
import { signedInAccount } from '../main/session/signed-in-account';
import { requestMagicLink } from '../main/session/session-requests';
import { Mark } from '../ui/icons/Mark';

const EMAIL = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;

/** Sign in by e-mailed link. Guests only: a signed-in user goes to the dashboard. */
export default function SignIn() {
  const navigate = useNavigate();
  const account = createAsync(() => signedInAccount());
  createEffect(() => { if (account()) navigate('/', { replace: true }); });
  const [email, setEmail] = createSignal('');
  const [error, setError] = createSignal('');
  const [sending, setSending] = createSignal(false);
  const [sentTo, setSentTo] = createSignal<string | null>(null);
  onMount(() => (document.title = 'Sign in · Morvantile'));

  const submit = async (event: SubmitEvent) => {
    event.preventDefault();
    const address = email().trim().toLowerCase();
    if (!EMAIL.test(address)) {
      setError('Enter a valid email address');
      return;
    }
    setError('');
    setSending(true);
    try {
      await requestMagicLink(address);
      setSentTo(address);
    } catch (failure) {
      setError(errorText(failure));
    } finally {
      setSending(false);
    }
  };

  return (
    <main id="main" tabindex="-1" class="sign-in">
      <span class="not-found-brand"><Mark size={32} /> Morvantile</span>
      <Show
        when={sentTo()}
        fallback={
          <>
            <h1>Sign in</h1>
            <p class="muted">We email you a link. No password to remember.</p>
            <form onSubmit={submit} noValidate class="form-section-fields">
              <div class="field">
                <label for="sign-in-email" class="field-label">Email</label>
                <input id="sign-in-email" class="input" type="email" autocomplete="email" required autofocus
                  aria-invalid={error() ? true : undefined} aria-describedby="sign-in-email-err"
                  value={email()} onInput={(e) => setEmail(e.currentTarget.value)} />
                <p id="sign-in-email-err" class="field-error">{error()}</p>
              </div>
              <button type="submit" class="btn btn-primary btn-md" disabled={sending()}>
                {sending() ? 'Sending…' : 'Email me a sign-in link'}
              </button>
            </form>
          </>
        }
      >
        {(address) => (
          <>
            <h1>Check your email</h1>
            <p>If an account can be used for {address()}, a sign-in link is on its way. It expires in 15 minutes and works once.</p>
            <button type="button" class="btn btn-secondary btn-md" onClick={() => setSentTo(null)}>Use a different email</button>
          </>
        )}
      </Show>
      <nav class="row-wrap" aria-label="Legal"><a href="/terms">Terms</a><a href="/privacy">Privacy</a></nav>
    </main>
  );
}
