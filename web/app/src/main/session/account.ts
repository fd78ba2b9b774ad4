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
  permissions: string[];
  settings: AccountSettings;
};

export function canAdminister(account: Account | null | undefined): boolean {
  return account?.permissions.includes('administer') ?? false;
}
