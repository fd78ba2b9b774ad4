import { revalidate, useNavigate } from '@solidjs/router';
import { createSignal, onMount, Show } from 'solid-js';
import { ApiRequestError } from '../../lib/core/api/api-request-error';
import { signedInAccount } from '../../main/session/signed-in-account';
import { verifyMagicLink } from '../../main/session/session-requests';

type State = { kind: 'verifying' } | { kind: 'confirm'; email: string } | { kind: 'failed'; message: string };

function failureMessage(error: unknown): string {
  if (error instanceof ApiRequestError && error.code === 'invalid_token') return 'This link has expired or was already used.';
  return (error instanceof Error && error.message) || 'This link is invalid or has expired.';
}

/** Where an e-mailed sign-in link lands: it trades the link's token for a session. */
export default function VerifySignIn() {
  const navigate = useNavigate();
  const [state, setState] = createSignal<State>({ kind: 'verifying' });
  let token = '';

  const verify = async (confirm: boolean) => {
    setState({ kind: 'verifying' });
    try {
      const account = await verifyMagicLink(token, confirm);
      await revalidate(signedInAccount.key);
      navigate(account.welcomePath || '/', { replace: true });
    } catch (error) {
      if (error instanceof ApiRequestError && error.code === 'confirmation_required') {
        setState({ kind: 'confirm', email: error.email ?? 'this address' });
      } else {
        setState({ kind: 'failed', message: failureMessage(error) });
      }
    }
  };

  onMount(() => {
    document.title = 'Signing you in · Morvantile';
    const url = new URL(location.href);
    token = url.searchParams.get('token') ?? '';
    url.searchParams.delete('token');
    history.replaceState(history.state, '', url.pathname + url.search + url.hash);
    if (!token) setState({ kind: 'failed', message: 'This link is missing its token.' });
    else void verify(false);
  });

  return (
    <main id="main" tabindex="-1" class="sign-in">
      <Show when={state().kind === 'verifying'}>
        <h1>Signing you in</h1>
        <p role="status">Verifying your link…</p>
      </Show>
      <Show when={state().kind === 'confirm' ? (state() as { email: string }) : null}>
        {(confirm) => (
          <>
            <h1>Sign in on this device?</h1>
            <p>This link was requested from another browser. Sign in as {confirm().email} here?</p>
            <p class="muted">If you did not ask for this link, close this page: someone may be trying to sign you in to their account.</p>
            <button type="button" class="btn btn-primary btn-md" onClick={() => void verify(true)}>Sign in</button>
            <a href="/login">Use another email</a>
          </>
        )}
      </Show>
      <Show when={state().kind === 'failed' ? (state() as { message: string }) : null}>
        {(failed) => (
          <>
            <h1>Could not sign you in</h1>
            <p role="alert">{failed().message}</p>
            <a href="/login">Request a new link</a>
          </>
        )}
      </Show>
    </main>
  );
}
