import { EditorSelection } from '@codemirror/state';
import { createEffect, createSignal, on, onCleanup, onMount, Show } from 'solid-js';
import { errorText } from '../../lib/core/api/error-text';
import { isLeaving } from '../../lib/core/api/page-leave';
import { commandRegistry } from '../../ui/commands/app-registry';
import { Button } from '../../ui/page/Button';
import type { Note } from '../note-caches/recent-notes';
import type { AutosaveSnapshot } from './autosave-instance';
import { fetchNote } from './note-read';
import { holdNote, savesNeedLeaveConfirmation } from './note-saves';
import { NoteChips } from './NoteChips';
import { statusText, wordCount } from './status-text';
import type { NoteEditorSettings } from './surface/editor-settings';
import { NOTE_SURFACE_COMMANDS, type NoteSurfaceContext } from './surface/note-editor-commands';
import { createNoteSurface, type NoteSurface } from './surface/note-surface';
import { runTextEditing } from './surface/text-editing-actions';
import { forgetViewState, rememberViewState, viewStateOf } from './view-states';
import { useEditorLinks } from '../links/use-editor-links';
import { dialectMarks } from '../markdown/dialect-marks';
import { livePreview, setLivePreview } from '../markdown/live-preview';
import './note-editor.css';

const COUNTS_DEBOUNCE_MS = 300;

/** Whether two save snapshots look the same here; the body is shown by the surface itself. */
const sameOnPage = (a: AutosaveSnapshot, b: AutosaveSnapshot) =>
  a.status === b.status &&
  a.error === b.error &&
  (['title', 'tags', 'aliases'] as const).every((name) => a.unsaved[name] === b.unsaved[name] && a.lastSaved[name] === b.lastSaved[name]);

const CONFLICT_TEXT =
  'This note was changed somewhere else (another tab or device) in the same place as your edits, so they could not be merged. Your edits are kept here but are not saved.';

/** One note's title and body, saved on their own as they change. */
export function NoteEditor(props: {
  note: Note;
  settings: NoteEditorSettings;
  selectTitle?: boolean;
  incoming: () => Note | undefined;
  /** Live Preview or Source; Source when not given. */
  mode?: 'live' | 'source';
}) {
  const { handle, restored } = holdNote(props.note);
  const autosave = handle.autosave;
  const [snapshot, setSnapshot] = createSignal<AutosaveSnapshot>(autosave.snapshot(), { equals: sameOnPage });
  const [typedTitle, setTypedTitle] = createSignal<string | null>(null);
  const [titleProblem, setTitleProblem] = createSignal<string | null>(null);
  const [loadProblem, setLoadProblem] = createSignal<string | null>(null);
  const [loadingLatest, setLoadingLatest] = createSignal(false);
  const [countedBody, setCountedBody] = createSignal(autosave.snapshot().unsaved.body ?? props.note.body);
  let titleField!: HTMLInputElement;
  let bodyHost!: HTMLDivElement;
  let surface: NoteSurface | undefined;
  let countsTimer: ReturnType<typeof setTimeout> | undefined;

  const [shownNote, setShownNote] = createSignal(props.note);
  const links = useEditorLinks(props.note.id);
  onCleanup(autosave.subscribe(setSnapshot));
  onCleanup(handle.onSaved(setShownNote));
  onCleanup(handle.onReload(setShownNote));
  onCleanup(handle.onTitleConflict((message) => {
    setTypedTitle(null);
    setTitleProblem(message);
  }));

  const shownTitle = () => typedTitle() ?? snapshot().unsaved.title ?? snapshot().lastSaved.title ?? '';
  // The body is read once the typing pauses, not on every keystroke.
  const recount = (readBody: () => string) => {
    clearTimeout(countsTimer);
    countsTimer = setTimeout(() => setCountedBody(readBody()), COUNTS_DEBOUNCE_MS);
  };
  onCleanup(() => clearTimeout(countsTimer));

  const onTitleInput = (event: InputEvent & { currentTarget: HTMLInputElement }) => {
    const value = event.currentTarget.value;
    setTypedTitle(value);
    setTitleProblem(null);
    if (value.trim() !== '') autosave.edit({ title: value });
  };
  const onTitleKey = (event: KeyboardEvent) => {
    if (event.key === 'Enter' && !event.isComposing) {
      event.preventDefault();
      surface?.view.focus();
    }
  };

  onMount(() => {
    const startText = autosave.snapshot().unsaved.body ?? autosave.snapshot().lastSaved.body ?? props.note.body;
    const readBody = () => created.adapter.text();
    const created: NoteSurface = createNoteSurface({
      parent: bodyHost,
      text: startText,
      settings: props.settings,
      label: 'Note body',
      onUserChange: () => {
        autosave.editBody(readBody);
        recount(readBody);
        links.bodyChanged(readBody);
      },
      onComposingChange: (composing) => autosave.setComposing(composing),
      extensions: [...links.extensions, livePreview, dialectMarks],
    });
    surface = created;
    const view = created.view;
    const saved = viewStateOf(props.note.id);
    if (saved && saved.head <= view.state.doc.length && saved.anchor <= view.state.doc.length) {
      view.dispatch({ selection: EditorSelection.single(saved.anchor, saved.head) });
      requestAnimationFrame(() => (view.scrollDOM.scrollTop = saved.scrollTop));
    }
    const context: NoteSurfaceContext = {
      edit: (commandId: string) => runTextEditing(view, commandId),
      view,
      settings: () => props.settings,
    };
    onCleanup(commandRegistry.registerCommands(NOTE_SURFACE_COMMANDS));
    onCleanup(commandRegistry.registerRegion(view.scrollDOM, 'notes.editor', { context }));
    links.attach(view);
    createEffect(() => view.dispatch({ effects: setLivePreview.of(props.mode === 'live') }));
    onCleanup(handle.attachEditor({
      ...created.adapter,
      applyChanges: (changes) => {
        created.adapter.applyChanges(changes);
        recount(readBody);
      },
    }));
    onCleanup(handle.onTextReplaceRequest((oldText, newText) => created.replaceFirst(oldText, newText)));
    onCleanup(handle.onReload((note) => {
      created.replaceAll(note.body);
      setTypedTitle(null);
      setTitleProblem(null);
      recount(() => note.body);
    }));
    onCleanup(() => {
      const main = view.state.selection.main;
      rememberViewState(props.note.id, { anchor: main.anchor, head: main.head, scrollTop: view.scrollDOM.scrollTop });
      created.destroy();
    });
    if (props.selectTitle) {
      titleField.focus();
      titleField.select();
    }
  });

  createEffect(on(() => props.settings, (settings) => surface?.applySettings(settings), { defer: true }));
  createEffect(on(props.incoming, (note) => note && handle.receive(note), { defer: true }));

  const loadLatest = async () => {
    setLoadingLatest(true);
    setLoadProblem(null);
    try {
      const note = await fetchNote(props.note.id);
      forgetViewState(props.note.id);
      handle.reload(note);
    } catch (error) {
      setLoadProblem(`Could not load the latest version: ${errorText(error)}`);
    } finally {
      setLoadingLatest(false);
    }
  };

  const onBeforeUnload = (event: BeforeUnloadEvent) => {
    if (!savesNeedLeaveConfirmation() || isLeaving()) return;
    event.preventDefault();
    event.returnValue = '';
  };
  window.addEventListener('beforeunload', onBeforeUnload);
  onCleanup(() => window.removeEventListener('beforeunload', onBeforeUnload));
  onCleanup(() => void handle.release());

  return (
    <article class="note-editor" aria-label="Note">
      <header class="note-editor-header">
        <input
          ref={titleField}
          class="note-editor-title"
          aria-label="Note title"
          placeholder="Untitled"
          value={shownTitle()}
          onInput={onTitleInput}
          onKeyDown={onTitleKey}
          onBlur={() => setTypedTitle(null)}
          onCompositionStart={() => autosave.setComposing(true)}
          onCompositionEnd={() => autosave.setComposing(false)}
          aria-describedby={titleProblem() ? 'note-title-problem' : undefined}
        />
        <Show when={titleProblem()}>
          <p id="note-title-problem" class="note-editor-problem" role="alert">{titleProblem()}</p>
        </Show>
        <NoteChips
          tags={snapshot().unsaved.tags ?? snapshot().lastSaved.tags ?? shownNote().tags}
          tagColors={shownNote().tagColors}
          aliases={snapshot().unsaved.aliases ?? snapshot().lastSaved.aliases ?? shownNote().aliases}
        />
      </header>
      <Show when={snapshot().status === 'conflict'}>
        <div class="note-editor-conflict" role="alert">
          <p>{CONFLICT_TEXT}</p>
          <div class="row-wrap">
            <Button onClick={() => void loadLatest()} disabled={loadingLatest()}>Load latest (discard my changes)</Button>
            <Button variant="primary" onClick={() => void autosave.overwrite()}>Overwrite with mine</Button>
          </div>
          <Show when={loadProblem()}><p class="note-editor-problem">{loadProblem()}</p></Show>
        </div>
      </Show>
      <div ref={bodyHost} class="note-editor-body" />
      <Show when={restored}>
        <p class="note-editor-restored" role="status">Restored edits that had not been saved.</p>
      </Show>
      <footer class="note-editor-footer">
        <span class="note-editor-status" role="status" data-status={snapshot().status}>{statusText(snapshot())}</span>
        <span class="note-editor-counts">
          {wordCount(countedBody()).toLocaleString('en-US')} words · {countedBody().length.toLocaleString('en-US')} characters
        </span>
      </footer>
    </article>
  );
}
