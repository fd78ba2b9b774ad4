import type { Account } from '../main/session/account';

export const STARTER_STATUSES = ['To do', 'In progress', 'Done'];

/** The columns a new project starts with: the account's `projects.defaultStatuses`, else the starter ones. */
export function defaultStatuses(account: Account | null | undefined, settings: Account['settings'] | undefined): string[] {
  const group = (settings ?? account?.settings)?.projects as { defaultStatuses?: unknown } | undefined;
  const list = Array.isArray(group?.defaultStatuses)
    ? group.defaultStatuses.filter((name): name is string => typeof name === 'string' && name.trim() !== '').map((name) => name.trim())
    : [];
  return list.length > 0 && new Set(list).size === list.length ? list : STARTER_STATUSES;
}
