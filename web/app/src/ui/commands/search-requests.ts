import { createSignal } from 'solid-js';

export type SearchRequest = { mode: 'search' | 'commands' };

/** Requests to open search or the command list; the palette follows this signal. */
const [searchRequest, setSearchRequest] = createSignal<SearchRequest | null>(null, { equals: false });

export { searchRequest };
export const requestSearch = (mode: SearchRequest['mode']) => setSearchRequest({ mode });
