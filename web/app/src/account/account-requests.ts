import { api } from '../lib/core/api/client';
import type { components } from '../lib/core/api/generated/schema';
import { accountReadKeys, registerAccountReadKeys } from '../lib/core/data/account-read-keys';
import { cachedRead } from '../lib/core/data/cached-read';
import { mutation } from '../lib/core/data/mutation';

registerAccountReadKeys('account:overview');
export const accountOverview = cachedRead('account:overview', async () => (await api.getAccount()).account);

/** The account's exports, newest first. */
export const exportList = cachedRead('export:list', async () => (await api.listExports()).items);

type AccountPatch = components['schemas']['AccountPatch'];

/**
 * Saves a change of the account. Dates move with the time zone and the first
 * day of the week, so changing either refreshes every cached read; any other
 * change refreshes only the account's own reads.
 */
export const saveAccountChange = mutation(
  (patch: AccountPatch) => api.updateAccount({ body: patch }),
  (_, [patch]) => ('timezone' in patch || 'weekStartDay' in patch ? '*' : accountReadKeys()),
);

export const requestNewExport = mutation(() => api.requestExport(), 'export:list');

export const exportDownloadAddress = async (id: string) => (await api.getExportDownload({ path: { id } })).url;

export const deleteAccountConfirmed = (confirmEmail: string) => api.deleteAccount({ body: { confirmEmail } });
