import { api } from '../api/client';
import { inDesktopShell } from '../api/shell-connection';

const LIFETIME_MS = 600_000;
const MOST_KEPT = 200;
const addresses = new Map<string, { url: string; at: number }>();

/**
 * A short-lived address to read a file, for embedded previews (images in
 * notes, recipe photos, chat attachments): kept for ten minutes, 200 at most.
 */
export async function fileAddress(fileId: string): Promise<string> {
  const kept = addresses.get(fileId);
  if (kept && Date.now() - kept.at < LIFETIME_MS) return kept.url;
  const { url } = await api.getFileUrl({ path: { fileId } });
  addresses.delete(fileId);
  addresses.set(fileId, { url, at: Date.now() });
  while (addresses.size > MOST_KEPT) addresses.delete(addresses.keys().next().value as string);
  return url;
}

/**
 * Opens a file: in a browser a new tab, opened at once (empty and without an
 * opener) and then pointed at the address; in the desktop window the page
 * goes to the address and the shell hands it to the system.
 */
export async function openFile(fileId: string): Promise<void> {
  if (inDesktopShell()) {
    const { url } = await api.getFileUrl({ path: { fileId } });
    location.assign(url);
    return;
  }
  const tab = window.open('', '_blank');
  if (tab) tab.opener = null;
  try {
    const { url } = await api.getFileUrl({ path: { fileId } });
    if (tab) tab.location.href = url;
    else location.assign(url);
  } catch (error) {
    tab?.close();
    throw error;
  }
}

/** Downloads a file by following its download address through a link. */
export async function downloadFile(fileId: string): Promise<void> {
  const { url } = await api.getFileUrl({ path: { fileId }, query: { download: true } });
  const link = document.createElement('a');
  link.href = url;
  link.rel = 'noopener';
  // A download link: not an address for the page's router to follow.
  link.download = '';
  document.body.append(link);
  link.click();
  link.remove();
}
