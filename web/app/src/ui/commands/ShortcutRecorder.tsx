import { createSignal, createUniqueId, Show } from 'solid-js';
import { Button } from '../page/Button';
import { bindingText, parseBinding } from './binding-notation';
import { displayBinding } from './binding-display';
import { commandRegistry } from './app-registry';
import type { Command } from './command-types';
import { strokeCandidates } from './key-strokes';
import { recordingRefusal } from './recording-refusal';

const BARE_MODIFIERS = new Set(['mod', 'ctrl', 'meta', 'alt', 'shift']);

/** The commands whose bindings in an overlapping scope already use these strokes. */
export function commandsUsing(text: string, command: Command): Command[] {
  return commandRegistry.commands().filter((other) =>
    other.id !== command.id
    && commandRegistry.command(other.id) === other
    && commandRegistry.scopesOverlap(other.scope, command.scope)
    && commandRegistry.bindings(other.id).some((binding) => binding.text === text));
}

/** Records a new shortcut for a command: strokes as pressed, with refusals and conflicts stated. */
export function ShortcutRecorder(props: { command: Command; onSave: (text: string, replaces: Command[]) => void; onCancel: () => void }) {
  const labelId = createUniqueId();
  const held = () => !!props.command.whileHeld;
  const [strokes, setStrokes] = createSignal<string[]>([]);
  const [long, setLong] = createSignal(false);
  const text = () => (strokes().length ? (long() ? 'long:' : '') + strokes().join(' ') : '');
  const binding = () => (text() ? parseBinding(text()) : null);
  const scope = () => commandRegistry.scope(props.command.scope);
  const refusal = () => text() ? recordingRefusal(text(), {
    held: held(),
    inRegion: scope()?.kind === 'region',
    inTextRegion: !!scope()?.text,
  }) : null;
  const canonical = () => { const b = binding(); return b ? bindingText(b) : ''; };
  const conflicts = () => (canonical() && !refusal() ? commandsUsing(canonical(), props.command) : []);
  const status = () => refusal() ?? (conflicts().length ? `Already used by ${conflicts()[0]!.title}. Saving replaces it.` : '');
  const shown = () => { const b = binding(); return b ? displayBinding(b, commandRegistry.apple, held()) : ''; };

  const keydown = (event: KeyboardEvent) => {
    if (event.key === 'Tab') return;
    event.preventDefault();
    event.stopPropagation();
    if (event.key === 'Escape') return props.onCancel();
    if (event.repeat) return;
    const stroke = strokeCandidates(event, commandRegistry.apple)[0];
    if (!stroke) return;
    if (held() || long()) return setStrokes([stroke]);
    if (BARE_MODIFIERS.has(stroke) || strokes().length >= 3) return;
    setStrokes([...strokes(), stroke]);
  };

  return (
    <div class="shortcut-recorder">
      <label id={labelId}>Press the new shortcut for {props.command.title}. Tab moves to Save, Escape cancels.</label>
      <input
        class="input"
        readonly
        placeholder="Press keys…"
        aria-labelledby={labelId}
        value={shown()}
        data-command-editor=""
        ref={(element) => queueMicrotask(() => element.focus())}
        onKeyDown={keydown}
      />
      <p role="status" class="recorder-status">{status()}</p>
      <div class="recorder-actions">
        <Button variant="primary" disabled={!text() || !!refusal()} onClick={() => props.onSave(canonical(), conflicts())}>Save</Button>
        <Button onClick={() => { setStrokes([]); setLong(false); }}>Clear</Button>
        <Show when={strokes().length === 1 && !held()}>
          <Button onClick={() => setLong(!long())}>{long() ? 'Normal press' : 'Long press'}</Button>
        </Show>
        <Button variant="ghost" onClick={props.onCancel}>Cancel</Button>
      </div>
    </div>
  );
}
