import { createAsync } from '@solidjs/router';
import { Show } from 'solid-js';
import { signedInAccount } from '../../../main/session/signed-in-account';
import { ShortcutsPage } from '../../../account/ShortcutsPage';

export default function ShortcutsRoute() {
  const account = createAsync(() => signedInAccount());
  return <Show when={account()}>{(current) => <ShortcutsPage account={current()} />}</Show>;
}
