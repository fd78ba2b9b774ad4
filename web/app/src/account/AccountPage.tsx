import { A, createAsync } from '@solidjs/router';
import { createSignal, Show } from 'solid-js';
import { errorText } from '../lib/core/api/error-text';
import { canAdminister, displayName, type Account } from '../main/session/account';
import { signOut } from '../main/session/sign-out';
import { DataSection } from '../ui/data/DataSection';
import { buttonClass } from '../ui/page/Button';
import { PageContainer } from '../ui/page/PageContainer';
import { PageHeader } from '../ui/page/PageHeader';
import { accountOverview, saveAccountChange } from './account-requests';
import { AccountRow } from './AccountRow';

export const NAME_LIMIT = 80;

function ManageRows(props: { account: Account }) {
  // One action at a time: while one runs, the others are disabled.
  const [running, setRunning] = createSignal<string | null>(null);
  const [status, setStatus] = createSignal('');
  const [name, setName] = createSignal(displayName(props.account));
  const canSave = () => name().trim() !== '' && name().trim() !== displayName(props.account);

  const run = async (action: string, work: () => Promise<string | void>) => {
    if (running()) return;
    setRunning(action);
    setStatus('');
    try {
      setStatus((await work()) ?? '');
    } catch (error) {
      setStatus(`Could not ${action}: ${errorText(error)}`);
    } finally {
      setRunning(null);
    }
  };

  const save = () =>
    run('save your name', async () => {
      await saveAccountChange({ name: name().trim() });
      return 'Saved.';
    });

  return (
    <section class="form-section" aria-labelledby="account-manage">
      <h2 id="account-manage">Manage</h2>
      <AccountRow title="Name" description="What we call you, for example when greeting you in chat.">
        <form class="row-wrap" onSubmit={(event) => { event.preventDefault(); if (canSave()) void save(); }}>
          <label for="account-name" class="visually-hidden">Name</label>
          <input id="account-name" class="input" maxLength={NAME_LIMIT} value={name()}
            onInput={(e) => { const cut = e.currentTarget.value.slice(0, NAME_LIMIT); e.currentTarget.value = cut; setName(cut); }} />
          <button type="submit" class={buttonClass('secondary')} disabled={!canSave() || running() !== null}>Save</button>
        </form>
      </AccountRow>
      <AccountRow title="App settings" description="Preferences for notes and other features.">
        <A href="/account/settings" class={buttonClass('secondary')}>Open</A>
      </AccountRow>
      <AccountRow title="Export your data" description="Download everything in your account as one ZIP: notes, chats, files and all the rest.">
        <A href="/account/export" class={buttonClass('secondary')}>Export</A>
      </AccountRow>
      <AccountRow title="Keyboard shortcuts" description="See and change the keys for anything in the app.">
        <A href="/account/shortcuts" class={buttonClass('secondary')}>Shortcuts</A>
      </AccountRow>
      <AccountRow title="Sign out" description="End this session on this device.">
        <button type="button" class={buttonClass('secondary')} disabled={running() !== null} onClick={() => void run('sign out', signOut)}>
          Sign out
        </button>
      </AccountRow>
      <AccountRow title="Delete account"
        description="Permanently delete your account and everything in it: notes, chats, files, diagrams and all the rest. This can't be undone. Export first if you want a copy.">
        <A href="/account/delete" class={buttonClass('danger')} aria-disabled={running() !== null ? 'true' : undefined}
          onClick={(event) => { if (running()) event.preventDefault(); }}>
          Delete
        </A>
      </AccountRow>
      <p role="status" class="muted">{status()}</p>
    </section>
  );
}

/** The account page: who is signed in, what can be managed, and the legal texts. */
export function AccountPage() {
  const account = createAsync(() => accountOverview());
  return (
    <PageContainer>
      <PageHeader title="Account" />
      <DataSection what="your account">
        <Show when={account()}>
          {(current) => (
            <>
              <section class="form-section" aria-labelledby="account-who">
                <h2 id="account-who">Account</h2>
                <p class="row-wrap">
                  <span>{current().email}</span>
                  <Show when={canAdminister(current())}><span class="badge">Admin</span></Show>
                </p>
              </section>
              <ManageRows account={current()} />
            </>
          )}
        </Show>
      </DataSection>
      <section class="form-section" aria-labelledby="account-legal">
        <h2 id="account-legal">Legal</h2>
        <AccountRow title="Privacy Policy" description="What we collect, who processes it, and how it is protected.">
          <A href="/privacy" class={buttonClass('secondary')}>Read</A>
        </AccountRow>
        <AccountRow title="Terms of Service">
          <A href="/terms" class={buttonClass('secondary')}>Read</A>
        </AccountRow>
      </section>
    </PageContainer>
  );
}
