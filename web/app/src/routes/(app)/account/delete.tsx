import { createAsync } from '@solidjs/router';
import { Show } from 'solid-js';
import { DeleteAccountPage } from '../../../account/DeleteAccountPage';
import { accountOverview } from '../../../account/account-requests';
import { DataSection } from '../../../ui/data/DataSection';

export default function DeleteAccount() {
  const account = createAsync(() => accountOverview());
  return (
    <DataSection what="your account">
      <Show when={account()}>{(current) => <DeleteAccountPage account={current()} />}</Show>
    </DataSection>
  );
}
