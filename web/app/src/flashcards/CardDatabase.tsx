import { Switch as Toggle } from '@kobalte/core/switch';
import { A, createAsync } from '@solidjs/router';
import { createSignal, For, Show } from 'solid-js';
import { createCursorList } from '../lib/core/data/cursor-list';
import { DataSection } from '../ui/data/DataSection';
import { ShowMore } from '../ui/data/ShowMore';
import { Button, buttonClass } from '../ui/page/Button';
import { EmptyState } from '../ui/page/EmptyState';
import { PageContainer } from '../ui/page/PageContainer';
import { PageHeader } from '../ui/page/PageHeader';
import { type CardTag, typeLabel } from './card-types';
import { type CardFilter, cardPage, TAG_PAGE_SIZE, tagPage, tagSearch } from './flashcard-requests';

export function TagBadge(props: { tag: Pick<CardTag, 'name' | 'color'>; count?: number }) {
  return (
    <span class="badge tag-badge" style={props.tag.color ? { 'border-color': props.tag.color, color: props.tag.color } : {}}>
      {props.tag.name}<Show when={props.count !== undefined}> {props.count}</Show>
    </span>
  );
}

function TagSelect(props: { value: string; onChange: (tagId: string) => void }) {
  const [q, setQ] = createSignal('');
  const tags = createAsync(() => tagSearch(q()));
  return (
    <div class="row-wrap">
      <input class="input" type="search" aria-label="Search tags" placeholder="Find a tag" value={q()} onInput={(event) => setQ(event.currentTarget.value.trim())} />
      <select class="input" aria-label="Filter cards by tag" value={props.value} onChange={(event) => props.onChange(event.currentTarget.value)}>
        <option value="">All tags</option>
        <For each={tags()?.items ?? []}>{(tag) => <option value={tag.id}>{tag.name}</option>}</For>
      </select>
    </div>
  );
}

function CardRows(props: { filter: CardFilter; onClear: () => void }) {
  const cards = createCursorList((filter: CardFilter, cursor) => cardPage(filter, cursor), () => props.filter);
  const filtered = () => Boolean(props.filter.q || props.filter.tagId);
  const emptyMessage = () => {
    if (props.filter.q) return `No cards match “${props.filter.q}”.`;
    if (props.filter.tagId) return 'No cards with this tag.';
    return props.filter.includeArchived ? 'No cards yet.' : 'No active cards.';
  };
  return (
    <Show
      when={cards.items().length > 0}
      fallback={
        <EmptyState variant="inline" message={emptyMessage()} live={filtered()}
          action={filtered()
            ? <Button onClick={props.onClear}>Clear filters</Button>
            : <A class={buttonClass('primary')} href="/flashcards/create">New card</A>} />
      }
    >
      <ul class="card-rows">
        <For each={cards.items()}>
          {(card) => (
            <li>
              <A class="card-row" href={`/flashcards/${card.id}/edit`}>
                <span class="badge">{typeLabel(card.type)}</span>
                <span class="card-row-front">{card.front}</span>
                <span class="card-row-tags"><For each={card.tags}>{(tag) => <TagBadge tag={tag} />}</For></span>
                <Show when={card.archivedAt}><span class="badge">archived</span></Show>
              </A>
            </li>
          )}
        </For>
      </ul>
      <ShowMore list={cards} label="More cards" />
    </Show>
  );
}

function SideTags() {
  const tags = createCursorList((_: object, cursor) => tagPage('', TAG_PAGE_SIZE, cursor), () => ({}));
  return (
    <>
      <ul>
        <For each={tags.items()}>{(tag) => <li><TagBadge tag={tag} count={tag.cardCount} /></li>}</For>
      </ul>
      <ShowMore list={tags} label="More tags" />
    </>
  );
}

/** The card database: every card, filtered by tag, search text and archive state. */
export function CardDatabase() {
  const [tagId, setTagId] = createSignal('');
  const [typed, setTyped] = createSignal('');
  const [applied, setApplied] = createSignal('');
  const [archived, setArchived] = createSignal(false);
  const filter = (): CardFilter => ({
    ...(tagId() ? { tagId: tagId() } : {}),
    ...(applied() ? { q: applied() } : {}),
    includeArchived: archived(),
  });
  const clear = () => {
    setTyped('');
    setApplied('');
    setTagId('');
  };
  return (
    <PageContainer>
      <PageHeader title="Database" back={{ href: '/flashcards', label: 'Flashcards' }} />
      <div class="card-database">
        <section class="flashcards-section" aria-labelledby="cards-heading">
          <div class="page-title-row">
            <h2 id="cards-heading">Cards</h2>
            <A class={buttonClass('primary', 'sm')} href="/flashcards/create">New card</A>
          </div>
          <form class="card-filters" role="search" onSubmit={(event) => { event.preventDefault(); setApplied(typed().trim()); }}>
            <TagSelect value={tagId()} onChange={setTagId} />
            <input class="input" type="search" aria-label="Search cards" placeholder="Search…" value={typed()} onInput={(event) => setTyped(event.currentTarget.value)} />
            <Button type="submit">Search</Button>
            <Toggle class="switch" checked={archived()} onChange={setArchived}>
              <Toggle.Input class="visually-hidden" />
              <Toggle.Control class="switch-control"><Toggle.Thumb class="switch-thumb" /></Toggle.Control>
              <Toggle.Label>Archived</Toggle.Label>
            </Toggle>
          </form>
          <DataSection what="cards">
            <CardRows filter={filter()} onClear={clear} />
          </DataSection>
        </section>
        <aside class="tag-side" aria-label="Tags">
          <A href="/flashcards/tags">Manage tags</A>
          <DataSection what="tags">
            <SideTags />
          </DataSection>
        </aside>
      </div>
    </PageContainer>
  );
}
