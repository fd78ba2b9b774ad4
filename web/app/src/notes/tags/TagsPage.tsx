import { createSignal, For, Show } from 'solid-js';
import { errorText } from '../../lib/core/api/error-text';
import { countText } from '../../lib/core/data/count-text';
import { createCursorList } from '../../lib/core/data/cursor-list';
import { deleteQuestion } from '../../lib/core/data/delete-texts';
import { ask } from '../../ui/confirm/ask';
import { DataSection } from '../../ui/data/DataSection';
import { ShowMore } from '../../ui/data/ShowMore';
import { Button } from '../../ui/page/Button';
import { EmptyState } from '../../ui/page/EmptyState';
import { PageHeader } from '../../ui/page/PageHeader';
import { normaliseTag, tagProblem } from './tag-name';
import { createTag, deleteTag, type NoteTag, noteTags, updateTag } from './tag-requests';

const DEFAULT_COLOR = '#3b82f6';

function NewTagForm(props: { onError: (text: string) => void }) {
  const [name, setName] = createSignal('');
  const [color, setColor] = createSignal(DEFAULT_COLOR);
  const [problem, setProblem] = createSignal('');
  const [busy, setBusy] = createSignal(false);
  const normalised = () => normaliseTag(name());
  const submit = async (event: SubmitEvent) => {
    event.preventDefault();
    const tag = normalised();
    const refused = tagProblem(tag);
    setProblem(refused ?? '');
    if (refused || busy()) return;
    setBusy(true);
    props.onError('');
    try {
      await createTag(tag, color());
      setName('');
    } catch (error) {
      setProblem(errorText(error));
    } finally {
      setBusy(false);
    }
  };
  return (
    <form class="row-wrap tag-form" noValidate onSubmit={(event) => void submit(event)} aria-label="New tag">
      <input type="color" aria-label="Tag color" value={color()} onInput={(event) => setColor(event.currentTarget.value)} />
      <input type="text" aria-label="Tag name" placeholder="New tag" value={name()} maxLength={60}
        aria-invalid={problem() ? true : undefined} aria-describedby="new-tag-problem"
        onInput={(event) => { setName(event.currentTarget.value); setProblem(''); }} />
      <Button type="submit" variant="primary" disabled={normalised() === '' || busy()}>Add tag</Button>
      <span id="new-tag-problem" class="form-error" role={problem() ? 'alert' : undefined}>{problem()}</span>
    </form>
  );
}

function TagRow(props: { tag: NoteTag; busy: boolean; act: (work: () => Promise<unknown>) => Promise<void> }) {
  const [editing, setEditing] = createSignal(false);
  const [draft, setDraft] = createSignal('');
  const [problem, setProblem] = createSignal('');
  const save = () => {
    const name = normaliseTag(draft());
    if (!name || name === props.tag.name) return setEditing(false);
    const refused = tagProblem(name);
    if (refused) return setProblem(refused);
    return props.act(async () => {
      await updateTag(props.tag.id, { name });
      setEditing(false);
    });
  };
  const remove = () =>
    props.act(async () => {
      const count = props.tag.noteCount;
      const extra = count > 0 ? `It will be removed from ${countText(count, 'note')}.` : undefined;
      if (!(await ask(deleteQuestion({ kind: 'tag', name: props.tag.name }, { extra })))) return;
      await deleteTag(props.tag.id);
    });
  return (
    <li class="tag-row" aria-label={props.tag.name}>
      <div class="row-wrap">
        <input type="color" aria-label={`Color of ${props.tag.name}`} value={props.tag.color ?? DEFAULT_COLOR} disabled={props.busy}
          onChange={(event) => { const color = event.currentTarget.value; void props.act(() => updateTag(props.tag.id, { color })); }} />
        <Show
          when={editing()}
          fallback={<strong>{props.tag.name}</strong>}
        >
          <form class="row-wrap" noValidate onSubmit={(event) => { event.preventDefault(); void save(); }}>
            <input type="text" aria-label="Tag name" value={draft()} maxLength={60} ref={(el) => queueMicrotask(() => el.select())}
              onInput={(event) => { setDraft(event.currentTarget.value); setProblem(''); }}
              onKeyDown={(event) => event.key === 'Escape' && setEditing(false)} />
            <Button type="submit" size="sm" disabled={props.busy}>Save name</Button>
            <Button size="sm" variant="ghost" onClick={() => setEditing(false)}>Cancel rename</Button>
            <Show when={problem()}><span class="form-error" role="alert">{problem()}</span></Show>
          </form>
        </Show>
        <span class="muted">{countText(props.tag.noteCount, 'note')}</span>
      </div>
      <div class="row-wrap">
        <Show when={!editing()}>
          <Button size="sm" disabled={props.busy} onClick={() => { setDraft(props.tag.name); setEditing(true); }}>Rename</Button>
        </Show>
        <Button size="sm" variant="danger" disabled={props.busy} onClick={() => void remove()}>Delete</Button>
      </div>
    </li>
  );
}

function AllTags(props: { onError: (text: string) => void }) {
  const tags = createCursorList((_: object, cursor) => noteTags(cursor), () => ({}));
  const [busy, setBusy] = createSignal(false);
  const act = async (work: () => Promise<unknown>) => {
    if (busy()) return;
    setBusy(true);
    props.onError('');
    try {
      await work();
    } catch (error) {
      props.onError(errorText(error));
    } finally {
      setBusy(false);
    }
  };
  return (
    <Show
      when={tags.items().length > 0}
      fallback={<EmptyState variant="inline" message="No tags yet." description="Add one with the form above." live />}
    >
      <ul class="tag-list">
        <For each={tags.items()}>{(tag) => <TagRow tag={tag} busy={busy()} act={act} />}</For>
      </ul>
      <ShowMore list={tags} label="More tags" />
    </Show>
  );
}

/** Every tag of the account with its colour and how many notes carry it. */
export function TagsPage() {
  const [failure, setFailure] = createSignal('');
  return (
    <div class="notes-page">
      <PageHeader
        title="Tags"
        description="A note is drawn in the color of its first tag in the graph view, and links blend the colors of the notes they join."
      />
      <NewTagForm onError={setFailure} />
      <Show when={failure()}><p class="form-error" role="alert">{failure()}</p></Show>
      <section class="tags-section" aria-labelledby="all-tags">
        <h2 id="all-tags">All tags</h2>
        <DataSection what="your tags">
          <AllTags onError={setFailure} />
        </DataSection>
      </section>
    </div>
  );
}
