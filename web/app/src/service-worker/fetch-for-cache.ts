import { SHELL_PATH } from './build-manifest';

export type Fetcher = (input: string, init?: RequestInit) => Promise<Response>;

/**
 * Fetches one file of the build for the cache, past the HTTP cache. Hosts
 * answer a missing file with the entry page and status 200, so an HTML
 * answer for anything but the shell or an .html file counts as missing.
 */
export async function fetchForCache(path: string, fetcher: Fetcher): Promise<Response> {
  const response = await fetcher(path, { cache: 'reload', credentials: 'same-origin' });
  if (!response.ok) throw new Error(`${path}: HTTP ${response.status}`);
  const type = response.headers.get('Content-Type') ?? '';
  if (type.toLowerCase().startsWith('text/html') && path !== SHELL_PATH && !path.endsWith('.html'))
    throw new Error(`${path}: missing (the host answered with the app shell)`);
  return response;
}
