import { For, Show } from 'solid-js';
import { readableTextColour } from '../../ui/colour/readable-text-colour';

/** The note's tags, each in its colour, and its aliases, under the title. */
export function NoteChips(props: { tags: string[]; tagColors: (string | null)[]; aliases: string[] }) {
  return (
    <>
      <Show when={props.tags.length > 0}>
        <ul class="note-editor-chips" aria-label="Tags">
          <For each={props.tags}>
            {(tag, index) => {
              const colour = () => props.tagColors[index()] ?? null;
              return (
                <li
                  class="note-editor-chip"
                  style={colour() ? { background: colour()!, color: readableTextColour(colour()!) } : undefined}
                >
                  {tag}
                </li>
              );
            }}
          </For>
        </ul>
      </Show>
      <Show when={props.aliases.length > 0}>
        <ul class="note-editor-chips" aria-label="Aliases" title="Other names this note answers to in @ mentions and search">
          <For each={props.aliases}>{(alias) => <li class="note-editor-chip">{alias}</li>}</For>
        </ul>
      </Show>
    </>
  );
}
