/**
 * The sidebar's "Note" tab: the title, tags and aliases of the focused
 * group's note, edited through the note's one save instance (shared with its
 * editors). Escape returns focus to the editor.
 */
import { createAsync } from '@solidjs/router';
import { createSignal, onCleanup, Show } from 'solid-js';
import type { AutosaveSnapshot } from '../editor/autosave-instance';
import { noteRead } from '../editor/note-read';
import { holdNote } from '../editor/note-saves';
import type { Note } from '../note-caches/recent-notes';
import { normaliseTag, tagProblem } from '../tags/tag-name';
import { aliasProblem, normaliseAlias } from './alias-name';
import { ChipField } from './ChipField';

function HeldNoteForm(props: { note: Note }) {
  const { handle } = holdNote(props.note);
  onCleanup(() => void handle.release());
  const [snapshot, setSnapshot] = createSignal<AutosaveSnapshot>(handle.autosave.snapshot());
  onCleanup(handle.autosave.subscribe(setSnapshot));
  const field = <K extends 'title' | 'tags' | 'aliases'>(name: K) => snapshot().unsaved[name] ?? snapshot().lastSaved[name] ?? props.note[name];
  const toEditor = (event: KeyboardEvent) => {
    if (event.key !== 'Escape') return;
    document.querySelector<HTMLElement>('.note-group[data-focused] .cm-content')?.focus();
  };
  return (
    <form class="note-form" onSubmit={(event) => event.preventDefault()} onKeyDown={toEditor}>
      <label for="note-form-title">Title</label>
      <input
        id="note-form-title"
        class="chip-field-input"
        value={field('title') as string}
        placeholder="Untitled"
        onInput={(event) => event.currentTarget.value.trim() !== '' && handle.autosave.edit({ title: event.currentTarget.value })}
      />
      <ChipField
        label="Tags"
        items={field('tags') as string[]}
        readOnly={false}
        empty="No tags."
        normalise={normaliseTag}
        problem={(value) => tagProblem(value, field('tags') as string[])}
        onChange={(tags) => handle.autosave.edit({ tags })}
      />
      <ChipField
        label="Aliases"
        tooltip="Other names this note answers to in @ mentions and search"
        items={field('aliases') as string[]}
        readOnly={false}
        empty="No aliases."
        normalise={normaliseAlias}
        problem={(value) => aliasProblem(value, field('title') as string, field('aliases') as string[])}
        onChange={(aliases) => handle.autosave.edit({ aliases })}
      />
    </form>
  );
}

export function NoteForm(props: { noteId: string }) {
  const note = createAsync(() => noteRead(props.noteId));
  return <Show when={note()} keyed fallback={<p class="note-sidebar-empty">Loading…</p>}>{(current) => <HeldNoteForm note={current} />}</Show>;
}
