import { createAsync, useLocation, useNavigate } from '@solidjs/router';
import { createEffect, Show, type JSX } from 'solid-js';
import { signInAddressFor } from '../lib/core/api/session-ended';
import { signedInAccount } from '../main/session/signed-in-account';
import { AppLayout } from '../ui/layout/AppLayout';

/** Every page inside is for signed-in users; others are sent to sign in first. */
export default function SignedInFrame(props: { children?: JSX.Element }) {
  const account = createAsync(() => signedInAccount());
  const location = useLocation();
  const navigate = useNavigate();
  createEffect(() => {
    if (account() === null) {
      navigate(signInAddressFor(location.pathname + location.search + location.hash), { replace: true });
    }
  });
  return <Show when={account()}>{(current) => <AppLayout account={current()}>{props.children}</AppLayout>}</Show>;
}
