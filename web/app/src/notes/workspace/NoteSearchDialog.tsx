/** "Search notes": titles, aliases and text of every note, with recent searches. */
import { createAsync, useNavigate } from '@solidjs/router';
import { createSignal, For, onCleanup, Show } from 'solid-js';
import { api } from '../../lib/core/api/client';
import type { components } from '../../lib/core/api/generated/schema';
import { cachedRead } from '../../lib/core/data/cached-read';
import { FinderDialog } from './FinderDialog';
import { openDialog, recentSearches, rememberSearch, setOpenDialog } from './finder-state';
import { snippetParts } from './switcher-entries';
import { openInWorkspace } from './workspace-store';

type Hit = components['schemas']['NoteSearchHit'];
const DEBOUNCE_MS = 200;
const LIMIT = 30;

const noteSearch = cachedRead('search:notes', (q: string) => api.searchNotes({ query: { q, limit: LIMIT } }) as Promise<Hit[]>);

type Row = { kind: 'hit'; hit: Hit } | { kind: 'recent'; query: string };

export function NoteSearchDialog() {
  const navigate = useNavigate();
  const [query, setQuery] = createSignal('');
  const [asked, setAsked] = createSignal('');
  let timer: ReturnType<typeof setTimeout> | undefined;
  onCleanup(() => clearTimeout(timer));
  const type = (next: string) => {
    setQuery(next);
    clearTimeout(timer);
    timer = setTimeout(() => setAsked(next.trim()), DEBOUNCE_MS);
  };
  const hits = createAsync(async () => (asked() ? noteSearch(asked()) : undefined));
  const rows = (): Row[] =>
    !query().trim() ? recentSearches().map((recent) => ({ kind: 'recent', query: recent }))
      : (hits() ?? []).map((hit) => ({ kind: 'hit', hit }));
  const close = () => {
    setOpenDialog(null);
    setQuery('');
    setAsked('');
  };
  const choose = (row: Row | undefined, how: { newTab: boolean }) => {
    if (!row) return;
    if (row.kind === 'recent') return type(row.query);
    rememberSearch(query());
    close();
    openInWorkspace({ noteId: row.hit.id, newTab: how.newTab });
    navigate(`/notes/${row.hit.id}`);
  };
  const searching = () => query().trim() !== '' && (asked() !== query().trim() || hits() === undefined);
  return (
    <FinderDialog
      title="Search notes"
      placeholder="Search note titles and text…"
      open={openDialog() === 'search'}
      onClose={close}
      query={query()}
      onQuery={type}
      entries={rows()}
      onChoose={choose}
      render={(row) => row.kind === 'recent' ? <span>{row.query}</span> : (
        <span class="finder-hit">
          <span>{row.hit.title || 'Untitled'}</span>
          <span class="finder-detail">
            <For each={snippetParts(row.hit.snippet)}>{(part) => (part.matched ? <mark>{part.text}</mark> : part.text)}</For>
          </span>
        </span>
      )}
      status={
        <Show when={query().trim()} fallback={
          <Show when={recentSearches().length > 0} fallback={<p class="finder-status">Type to search every note. Add <code>tag:name</code> to filter by tag.</p>}>
            <p class="finder-status">Recent searches</p>
          </Show>
        }>
          <Show when={searching()} fallback={<Show when={rows().length === 0}><p class="finder-status">No notes match “{query().trim()}”.</p></Show>}>
            <p class="finder-status">Searching…</p>
          </Show>
        </Show>
      }
    />
  );
}
