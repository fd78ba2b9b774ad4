export type AccountSettings = {
  navigation?: { order?: string[]; reorderable?: boolean };
  hiddenApps?: string[];
  dashboard?: { tiles?: string[]; reorderable?: boolean };
  [group: string]: unknown;
};

export type Account = {
  id: string;
  email: string;
  name: string | null;
  timezone?: string | null;
  weekStartDay?: number | null;
  permissions: string[];
  settings: AccountSettings;
  createdAt?: string;
};

export function canAdminister(account: Account | null | undefined): boolean {
  return account?.permissions.includes('administer') ?? false;
}

/** The trimmed name when it is not empty, else the e-mail address. */
export function displayName(account: Pick<Account, 'name' | 'email'>): string {
  const name = account.name?.trim();
  return name ? name : account.email;
}
