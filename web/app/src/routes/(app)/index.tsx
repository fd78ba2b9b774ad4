import { createAsync } from '@solidjs/router';
import { Show } from 'solid-js';
import { signedInAccount } from '../../main/session/signed-in-account';
import { Dashboard } from '../../dashboard/Dashboard';

export default function DashboardPage() {
  const account = createAsync(() => signedInAccount());
  return <Show when={account()}>{(current) => <Dashboard account={current()} />}</Show>;
}
