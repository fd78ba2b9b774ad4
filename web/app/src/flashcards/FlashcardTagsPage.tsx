import { createSignal, For, Show } from 'solid-js';
import { countText } from '../lib/core/data/count-text';
import { createCursorList } from '../lib/core/data/cursor-list';
import { deleteQuestion } from '../lib/core/data/delete-texts';
import { createOneActionAtATime } from '../lib/core/data/one-action-at-a-time';
import { ask } from '../ui/confirm/ask';
import { DataSection } from '../ui/data/DataSection';
import { ShowMore } from '../ui/data/ShowMore';
import { Button } from '../ui/page/Button';
import { EmptyState } from '../ui/page/EmptyState';
import { PageContainer } from '../ui/page/PageContainer';
import { PageHeader } from '../ui/page/PageHeader';
import type { FlashcardTag } from './card-types';
import { createTag, deleteTag, TAG_PAGE_SIZE, tagPage, updateTag } from './flashcard-requests';

const PICKER_DEFAULT = '#3b82f6';

function ColourPicker(props: { label: string; value: string | null; disabled?: boolean; onChange: (colour: string | null) => void }) {
  return (
    <span class="row-wrap">
      <input type="color" aria-label={props.label} value={props.value ?? PICKER_DEFAULT} disabled={props.disabled}
        onChange={(event) => props.onChange(event.currentTarget.value.toLowerCase())} />
      <Show when={props.value}>
        <Button size="sm" variant="ghost" label={`Clear ${props.label.toLowerCase()}`} disabled={props.disabled} onClick={() => props.onChange(null)}>×</Button>
      </Show>
    </span>
  );
}

function NewTag() {
  const [name, setName] = createSignal('');
  const [colour, setColour] = createSignal<string | null>(null);
  const work = createOneActionAtATime();
  const submit = (event: SubmitEvent) => {
    event.preventDefault();
    const trimmed = name().trim();
    if (!trimmed) return;
    void work.run(async () => {
      await createTag(trimmed, colour());
      setName('');
      setColour(null);
    });
  };
  return (
    <section class="flashcards-section" aria-labelledby="new-tag-heading">
      <h2 id="new-tag-heading">New tag</h2>
      <form class="row-wrap" onSubmit={submit} noValidate>
        <ColourPicker label="New tag color" value={colour()} onChange={setColour} />
        <input class="input" style={{ width: 'auto' }} aria-label="Tag name" placeholder="New tag" maxLength={50} value={name()}
          onInput={(event) => setName(event.currentTarget.value)} />
        <Button type="submit" variant="primary" disabled={work.busy() || name().trim() === ''}>Add tag</Button>
      </form>
      <Show when={work.failure()}><p class="form-error" role="alert">{work.failure()}</p></Show>
    </section>
  );
}

function TagRow(props: { tag: FlashcardTag }) {
  const [editing, setEditing] = createSignal(false);
  const [draft, setDraft] = createSignal('');
  // The row shows a new name or colour at once; a failure puts the stored one back.
  const [shownName, setShownName] = createSignal<string | undefined>(undefined);
  const [shownColour, setShownColour] = createSignal<string | null | undefined>(undefined);
  const name = () => shownName() ?? props.tag.name;
  const work = createOneActionAtATime();
  const colour = () => (shownColour() === undefined ? props.tag.color : shownColour()!);
  const saveName = () => {
    const name = draft().trim();
    if (!name || name === props.tag.name) return setEditing(false);
    setShownName(name);
    setEditing(false);
    return work.run(async () => {
      await updateTag(props.tag.id, { name }).catch((error: unknown) => {
        setShownName(undefined);
        throw error;
      });
    });
  };
  const recolour = (next: string | null) =>
    work.run(async () => {
      setShownColour(next);
      await updateTag(props.tag.id, { color: next }).catch((error: unknown) => {
        setShownColour(undefined);
        throw error;
      });
    });
  const remove = () =>
    work.run(async () => {
      const extra = props.tag.cardCount > 0 ? `It will be removed from ${countText(props.tag.cardCount, 'card')}.` : undefined;
      if (!(await ask(deleteQuestion({ kind: 'tag', name: props.tag.name }, { extra })))) return;
      await deleteTag(props.tag.id);
    });
  return (
    <li class="flashcard-tag-row">
      <span class="row-wrap">
        <ColourPicker label={`Color for ${props.tag.name}`} value={colour()} disabled={work.busy()} onChange={(next) => void recolour(next)} />
        <Show when={editing()} fallback={<strong>{name()}</strong>}>
          <form class="row-wrap" onSubmit={(event) => { event.preventDefault(); void saveName(); }}>
            <input class="input" style={{ width: 'auto' }} aria-label="Tag name" maxLength={50} value={draft()}
              ref={(element) => requestAnimationFrame(() => { element.focus(); element.select(); })}
              onInput={(event) => setDraft(event.currentTarget.value)}
              onKeyDown={(event) => event.key === 'Escape' && (event.stopPropagation(), setEditing(false))} />
            <Button type="submit" size="sm" disabled={work.busy()}>Save name</Button>
            <Button size="sm" variant="ghost" onClick={() => setEditing(false)}>Cancel rename</Button>
          </form>
        </Show>
        <span class="muted">{countText(props.tag.cardCount, 'card')}</span>
      </span>
      <span class="row-wrap">
        <Show when={!editing()}>
          <Button size="sm" label={`Rename tag ${props.tag.name}`} disabled={work.busy()} onClick={() => { setDraft(props.tag.name); setEditing(true); }}>✎</Button>
        </Show>
        <Button size="sm" variant="danger" label={`Delete tag ${props.tag.name}`} disabled={work.busy()} onClick={() => void remove()}>🗑</Button>
      </span>
      <Show when={work.failure()}><p class="form-error" role="alert">{work.failure()}</p></Show>
    </li>
  );
}

function AllTags() {
  const tags = createCursorList((_: object, cursor) => tagPage('', TAG_PAGE_SIZE, cursor), () => ({}));
  return (
    <Show when={tags.items().length > 0} fallback={<EmptyState variant="inline" message="No tags yet." description="Add one with the form above." />}>
      <ul class="flashcard-tag-rows">
        <For each={tags.items()}>{(tag) => <TagRow tag={tag} />}</For>
      </ul>
      <ShowMore list={tags} label="More tags" />
    </Show>
  );
}

/** The tag manager: new tags, and every tag with its colour, name and card count. */
export function FlashcardTagsPage() {
  return (
    <PageContainer>
      <PageHeader title="Tags" back={{ href: '/flashcards', label: 'Flashcards' }}
        description="Tags group cards so you can filter the library and review one topic at a time. A tag's color shows wherever the tag does." />
      <NewTag />
      <section class="flashcards-section" aria-labelledby="all-tags-heading">
        <h2 id="all-tags-heading">All tags</h2>
        <DataSection what="tags">
          <AllTags />
        </DataSection>
      </section>
    </PageContainer>
  );
}
