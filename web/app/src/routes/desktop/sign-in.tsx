import { createAsync, useLocation, useNavigate } from '@solidjs/router';
import { createEffect, createSignal, onMount, Show } from 'solid-js';
import { errorText } from '../../lib/core/api/error-text';
import { signInAddressFor } from '../../lib/core/api/session-ended';
import { approvalRequest, openDesktopApp } from '../../main/session/desktop-approval';
import { signedInAccount } from '../../main/session/signed-in-account';
import { Mark } from '../../ui/icons/Mark';
import { buttonClass } from '../../ui/page/Button';

/**
 * Opened in the system browser by the desktop program: the signed-in person
 * approves signing the app in as this account, and the page hands a one-time
 * code back to the app.
 */
export default function DesktopSignInApproval() {
  const location = useLocation();
  const navigate = useNavigate();
  const account = createAsync(() => signedInAccount());
  createEffect(() => {
    if (account() === null) navigate(signInAddressFor(location.pathname + location.search), { replace: true });
  });
  onMount(() => (document.title = 'Sign in to the desktop app · Morvantile'));

  const request = () => approvalRequest(location.search);
  const [opened, setOpened] = createSignal(false);
  const [busy, setBusy] = createSignal(false);
  const [failure, setFailure] = createSignal<string | null>(null);

  const open = async (approved: NonNullable<ReturnType<typeof request>>) => {
    setFailure(null);
    setBusy(true);
    try {
      await openDesktopApp(approved);
      setOpened(true);
    } catch (error) {
      setFailure(errorText(error));
    } finally {
      setBusy(false);
    }
  };

  return (
    <main id="main" tabindex="-1" class="sign-in">
      <span class="not-found-brand"><Mark size={32} /> Morvantile</span>
      <h1>Sign in to the desktop app</h1>
      <Show when={account()}>
        {(current) => (
          <Show
            when={request()}
            fallback={<p role="alert" class="page-message">Open this page from the desktop app: choose Sign in there.</p>}
          >
            {(approved) => (
              <>
                <p>
                  The Morvantile app on this computer will be signed in as <strong>{current().email}</strong>.
                </p>
                <p class="muted">Only continue if you just started this from the app.</p>
                <button type="button" class={buttonClass('primary')} disabled={busy()} onClick={() => void open(approved())}>
                  {opened() ? 'Open the app again' : 'Open the app'}
                </button>
                <Show when={opened()}>
                  <p role="status">You can close this tab once the app has opened.</p>
                </Show>
                <Show when={failure()}>
                  <p role="alert" class="form-error">{failure()}</p>
                </Show>
              </>
            )}
          </Show>
        )}
      </Show>
    </main>
  );
}
