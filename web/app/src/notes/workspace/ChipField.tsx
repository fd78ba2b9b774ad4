/**
 * A list of chips with a field that adds one: Enter or a comma adds (or
 * shows why not), leaving the field adds silently when it can, Escape clears
 * it and Backspace in an empty field removes the last chip.
 */
import X from 'lucide-solid/icons/x';
import { createSignal, For, Show } from 'solid-js';
import { Button } from '../../ui/page/Button';

export function ChipField(props: {
  label: string;
  tooltip?: string;
  items: readonly string[];
  readOnly: boolean;
  empty: string;
  normalise: (typed: string) => string;
  problem: (value: string) => string | null;
  onChange: (items: string[]) => void;
  ref?: (field: HTMLInputElement) => void;
}) {
  const [typed, setTyped] = createSignal('');
  const [error, setError] = createSignal<string | null>(null);
  const id = `chip-field-${props.label.toLowerCase().replace(/\W+/g, '-')}`;
  const add = (quietly: boolean) => {
    const value = props.normalise(typed());
    const problem = props.problem(value);
    if (problem) {
      if (quietly) setTyped('');
      else setError(problem);
      return;
    }
    props.onChange([...props.items, value]);
    setTyped('');
    setError(null);
  };
  const key = (event: KeyboardEvent) => {
    if ((event.key === 'Enter' || event.key === ',') && !event.isComposing) {
      event.preventDefault();
      add(false);
    } else if (event.key === 'Escape' && typed() !== '') {
      event.stopPropagation();
      setTyped('');
      setError(null);
    } else if (event.key === 'Backspace' && typed() === '' && props.items.length > 0) {
      props.onChange(props.items.slice(0, -1));
    }
  };
  return (
    <div class="chip-field">
      <label for={id} title={props.tooltip}>{props.label}</label>
      <Show when={props.items.length > 0} fallback={<Show when={props.readOnly}><p class="note-sidebar-empty">{props.empty}</p></Show>}>
        <ul class="note-editor-chips" aria-label={props.label}>
          <For each={props.items}>
            {(item) => (
              <li class="note-editor-chip">
                {item}
                <Show when={!props.readOnly}>
                  <Button variant="plain" size="icon-sm" label={`Remove ${item}`} onClick={() => props.onChange(props.items.filter((other) => other !== item))}>
                    <X size={12} aria-hidden="true" />
                  </Button>
                </Show>
              </li>
            )}
          </For>
        </ul>
      </Show>
      <Show when={!props.readOnly}>
        <input
          id={id}
          ref={props.ref}
          class="chip-field-input"
          value={typed()}
          onInput={(event) => { setTyped(event.currentTarget.value); setError(null); }}
          onKeyDown={key}
          onBlur={() => typed() && add(true)}
          aria-invalid={error() ? 'true' : undefined}
          aria-describedby={error() ? `${id}-error` : undefined}
        />
        <Show when={error()}><p id={`${id}-error`} class="note-sidebar-problem" role="alert">{error()}</p></Show>
      </Show>
    </div>
  );
}
