import { API_PREFIX, ASSETS_PREFIX } from './build-manifest';

/**
 * What the worker does with one request:
 * - `network`: leave it alone (the browser fetches as if there were no worker);
 * - `shell`: a navigation answered with the cached entry page;
 * - `file`: a build file answered from the caches, else from the network.
 */
export type FetchRule =
  | { kind: 'network' }
  | { kind: 'shell' }
  | { kind: 'file'; path: string; precached: boolean };

export interface RequestFacts {
  method: string;
  url: string;
  mode: string;
}

const FILE_EXTENSION = /\.[^/.]+$/;

export function fetchRule(request: RequestFacts, origin: string, precached: ReadonlySet<string>): FetchRule {
  const network = { kind: 'network' } as const;
  if (request.method !== 'GET') return network;
  const url = new URL(request.url);
  if (url.origin !== origin || url.pathname.startsWith(API_PREFIX)) return network;
  const path = url.pathname;
  if (request.mode === 'navigate') {
    const extension = FILE_EXTENSION.exec(path)?.[0].toLowerCase();
    return extension && extension !== '.html' ? network : { kind: 'shell' };
  }
  const isPrecached = precached.has(path);
  if (isPrecached || path.startsWith(ASSETS_PREFIX)) return { kind: 'file', path, precached: isPrecached };
  return network;
}
