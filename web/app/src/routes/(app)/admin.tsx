import { createAsync } from '@solidjs/router';
import { Show, type JSX } from 'solid-js';
import { canAdminister } from '../../main/session/account';
import { signedInAccount } from '../../main/session/signed-in-account';
import { NotFoundBody } from '../../ui/layout/NotFoundBody';

/** Administration is for accounts with the `administer` permission; others see "Page not found". */
export default function AdminGate(props: { children?: JSX.Element }) {
  const account = createAsync(() => signedInAccount());
  return (
    <Show when={account() !== undefined}>
      <Show when={canAdminister(account())} fallback={<NotFoundBody />}>{props.children}</Show>
    </Show>
  );
}
