import { api } from '../../lib/core/api/client';
import type { Account, AccountSettings } from './account';

export const readSignedInAccount = async () => (await api.getMe()) as Account | null;
export const saveAccountSettings = (settings: AccountSettings) => api.updateAccount({ body: { settings } });
export const requestMagicLink = (email: string) =>
  api.sendMagicLink({ body: { email, timezone: Intl.DateTimeFormat().resolvedOptions().timeZone ?? null } });
export const verifyMagicLink = (token: string, confirm: boolean) =>
  api.verifyMagicLink({ body: confirm ? { token, confirm: true } : { token }, meta: { silent: true } });
