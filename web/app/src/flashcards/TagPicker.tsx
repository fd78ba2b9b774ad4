import { createResource, createSignal, For, Show } from 'solid-js';
import type { CardTag } from './card-types';
import { tagSearch } from './flashcard-requests';

/**
 * Tag names for a card: chips of the chosen names in their tag colours, and a
 * box whose suggestions come from the tag search; a name no tag has yet
 * becomes a new tag when the card is saved.
 */
export function TagPicker(props: { id: string; names: string[]; initialTags: CardTag[]; onNames: (names: string[]) => void; describedBy?: string }) {
  const [typed, setTyped] = createSignal('');
  // Colours by name: the card's own tags first, then every search result.
  const colours = new Map<string, string>();
  for (const tag of props.initialTags) if (tag.color) colours.set(tag.name, tag.color);
  const [version, setVersion] = createSignal(0);
  const [results] = createResource(typed, async (q) => {
    const page = await tagSearch(q.trim());
    for (const tag of page.items) {
      if (tag.color) colours.set(tag.name, tag.color);
      else colours.delete(tag.name);
    }
    setVersion((n) => n + 1);
    return page.items;
  });
  const colourOf = (name: string) => (version(), colours.get(name));
  const add = (name: string) => {
    const trimmed = name.trim();
    if (trimmed && !props.names.includes(trimmed)) props.onNames([...props.names, trimmed]);
    setTyped('');
  };
  const listId = `${props.id}-suggestions`;
  return (
    <div class="tag-input">
      <For each={props.names}>
        {(name) => (
          <span class="chip" style={colourOf(name) ? { 'border-color': colourOf(name), color: colourOf(name) } : {}}>
            {name}
            <button type="button" class="btn-plain" aria-label={`Remove tag ${name}`} onClick={() => props.onNames(props.names.filter((n) => n !== name))}>×</button>
          </span>
        )}
      </For>
      <input id={props.id} class="input" list={listId} maxLength={50} placeholder="Add a tag" value={typed()} aria-describedby={props.describedBy}
        onInput={(event) => setTyped(event.currentTarget.value)}
        onChange={(event) => add(event.currentTarget.value)}
        onKeyDown={(event) => {
          if (event.key === 'Enter' || event.key === ',') {
            event.preventDefault();
            add(typed());
          }
        }} />
      <datalist id={listId}>
        <Show when={results()}>{(items) => <For each={items()}>{(tag) => <option value={tag.name} />}</For>}</Show>
      </datalist>
    </div>
  );
}
