import { api } from '../../lib/core/api/client';
import type { AccountSettings } from './account';
import { deviceTimeZone, deviceWeekStartDay } from './device-preferences';

export const readSignedInAccount = async () => await api.getMe();
export const saveAccountSettings = (settings: AccountSettings) => api.updateAccount({ body: { settings } });
export const requestMagicLink = (email: string) =>
  api.sendMagicLink({ body: { email, timezone: deviceTimeZone(), weekStartDay: deviceWeekStartDay() } });
export const verifyMagicLink = (token: string, confirm: boolean) =>
  api.verifyMagicLink({ body: confirm ? { token, confirm: true } : { token }, meta: { silent: true } });
export const signOutRequest = () => api.signOut({ meta: { silent: true } });
/** Whether first-run setup is completed; a failed read counts as completed. */
export const onboardingCompleted = () =>
  api.getOnboarding({ meta: { silent: true } }).then((state) => state.completed !== false, () => true);
