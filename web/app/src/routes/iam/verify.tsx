import { useNavigate } from '@solidjs/router';
import { createSignal, Match, onMount, Switch } from 'solid-js';
import { ApiRequestError } from '../../lib/core/api/api-request-error';
import { leavePage } from '../../lib/core/api/page-leave';
import { accountReadKeys } from '../../lib/core/data/account-read-keys';
import { refresh } from '../../lib/core/data/refresh';
import { checkAccountChange } from '../../main/session/account-change-check';
import { postSignInDestination } from '../../main/session/post-sign-in-destination';
import { takeReturnAddress } from '../../main/session/return-address';
import { onboardingCompleted, verifyMagicLink } from '../../main/session/session-requests';

type State =
  | { kind: 'verifying' }
  | { kind: 'confirm'; email: string }
  | { kind: 'failed'; message: string };

function failureMessage(error: unknown): string {
  if (error instanceof ApiRequestError && error.code === 'invalid_token') return 'This link has expired or was already used.';
  return (error instanceof Error && error.message) || 'This link is invalid or has expired.';
}

/** Takes the first `token` from the address and removes it at once, so it stays out of history. */
function takeToken(): string | null {
  const url = new URL(location.href);
  const token = url.searchParams.get('token');
  url.searchParams.delete('token');
  history.replaceState(history.state, '', url.pathname + url.search + url.hash);
  return token;
}

/** Where an e-mailed sign-in link lands: it trades the link's token for a session. */
export default function VerifySignIn() {
  const navigate = useNavigate();
  const [state, setState] = createSignal<State>({ kind: 'verifying' });
  let token = '';

  const verify = async (confirm: boolean) => {
    setState({ kind: 'verifying' });
    let answer: Awaited<ReturnType<typeof verifyMagicLink>>;
    try {
      answer = await verifyMagicLink(token, confirm);
    } catch (error) {
      if (error instanceof ApiRequestError && error.code === 'confirmation_required') {
        setState({ kind: 'confirm', email: error.email ?? 'this address' });
      } else {
        setState({ kind: 'failed', message: failureMessage(error) });
      }
      return;
    }
    const destination = await postSignInDestination(takeReturnAddress(), answer.welcomePath, onboardingCompleted);
    if (checkAccountChange(answer) === 'reload') return leavePage(destination, { replace: true });
    await refresh(accountReadKeys());
    navigate(destination, { replace: true });
  };

  onMount(() => {
    document.title = 'Signing you in · Morvantile';
    const found = takeToken();
    if (!found) {
      setState({ kind: 'failed', message: 'This link is missing its token.' });
      return;
    }
    token = found;
    void verify(false);
  });

  return (
    <main id="main" tabindex="-1" class="sign-in">
      <Switch>
        <Match when={state().kind === 'verifying'}>
          <h1>Signing you in</h1>
          <p role="status">Verifying your link…</p>
        </Match>
        <Match when={state().kind === 'confirm' && (state() as { email: string })}>
          {(confirm) => (
            <>
              <h1>Sign in on this device?</h1>
              <p>This link was requested from another browser. Sign in as {confirm().email} here?</p>
              <p class="muted">If you did not ask for this link, close this page: someone may be trying to sign you in to their account.</p>
              <div class="row-wrap">
                <button type="button" class="btn btn-primary btn-md" onClick={() => void verify(true)}>Sign in</button>
                <a href="/login">Use another email</a>
              </div>
            </>
          )}
        </Match>
        <Match when={state().kind === 'failed' && (state() as { message: string })}>
          {(failed) => (
            <>
              <h1>Could not sign you in</h1>
              <p role="alert">{failed().message}</p>
              <a href="/login">Request a new link</a>
            </>
          )}
        </Match>
      </Switch>
    </main>
  );
}
