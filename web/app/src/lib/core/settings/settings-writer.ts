/**
 * The shared writer of the account settings object, used by every settings
 * control. A change is applied to a deep copy of the settings shown now; the
 * copy shows at once and is saved whole. Saves go out one after another in
 * the order the changes were made, and a failed save does not stop the next.
 * Only the newest change decides what shows once its save settles.
 */
import { createSignal } from "solid-js";
import { sameSettings } from "./same-settings";

export type Settings = Record<string, unknown>;

type AccountSettingsOwner<S extends Settings> = { id: string; settings: S };

type PendingChange<S> = {
  accountId: string;
  settings: S;
  seq: number;
  /** Set once the save succeeded: the settings object of the account read then; a newer read ends the pending copy. */
  savedOver?: { read: unknown };
};

export type SettingsWriter<S extends Settings> = {
  /** The settings to show for `account`: its own pending change wins, another account's never shows. */
  shown(account: AccountSettingsOwner<S> | null | undefined): S;
  /** Applies `change` to a deep copy of the shown settings and saves the copy whole. */
  change(account: AccountSettingsOwner<S>, change: (copy: S) => void): Promise<void>;
  /** Tells the writer that the account was read, with its settings as the server holds them. */
  accountRead(account: AccountSettingsOwner<S> | null): void;
};

export function createSettingsWriter<S extends Settings>(send: (settings: S) => Promise<unknown>): SettingsWriter<S> {
  const [pending, setPending] = createSignal<PendingChange<S> | null>(null, { equals: false });
  let sequence = 0;
  let queue: Promise<unknown> = Promise.resolve();
  let lastRead: AccountSettingsOwner<S> | null = null;

  const shown = (account: AccountSettingsOwner<S> | null | undefined): S => {
    const change = pending();
    if (!account) return {} as S;
    if (!change || change.accountId !== account.id) return account.settings ?? ({} as S);
    if (change.savedOver && account.settings !== change.savedOver.read) return account.settings ?? ({} as S);
    return change.settings;
  };

  return {
    shown,

    accountRead(account) {
      lastRead = account;
      const change = pending();
      if (change?.savedOver && account?.id === change.accountId && account.settings !== change.savedOver.read) setPending(null);
    },

    async change(account, apply) {
      const copy = structuredClone(shown(account)) as S;
      apply(copy);
      const seq = ++sequence;
      setPending({ accountId: account.id, settings: copy, seq });
      const save = queue.then(() => send(copy));
      queue = save.catch(() => undefined);
      const newest = () => pending()?.seq === seq;
      try {
        await save;
      } catch (error) {
        if (newest()) setPending(null);
        throw error;
      }
      if (!newest()) return;
      const read = lastRead?.id === account.id ? lastRead.settings : account.settings;
      if (sameSettings(read, copy)) setPending(null);
      else setPending({ accountId: account.id, settings: copy, seq, savedOver: { read } });
    },
  };
}
