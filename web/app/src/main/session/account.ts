import type { components } from '../../lib/core/api/generated/schema';

export type AccountSettings = {
  navigation?: { order?: string[]; reorderable?: boolean };
  hiddenApps?: string[];
  dashboard?: { tiles?: string[]; reorderable?: boolean };
  [group: string]: unknown;
};

/** The account as the contract gives it; `settings` is read through the groups above. */
export type Account = Omit<components['schemas']['Account'], 'settings'> & { settings: AccountSettings };

export function canAdminister(account: Account | null | undefined): boolean {
  return account?.permissions.includes('administer') ?? false;
}

/** The trimmed name when it is not empty, else the e-mail address. */
export function displayName(account: Pick<Account, 'name' | 'email'>): string {
  const name = account.name?.trim();
  return name ? name : account.email;
}
