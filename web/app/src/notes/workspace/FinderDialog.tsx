/**
 * A dialog with a query field over a list of choices: arrows move, Enter
 * chooses (with Mod for a new tab, Shift for the alternative), Escape closes.
 */
import { Dialog } from '@kobalte/core/dialog';
import { createEffect, createSignal, For, type JSX, on, onCleanup, onMount, Show } from 'solid-js';
import { commandRegistry } from '../../ui/commands/app-registry';
import { createFocusReturn } from '../../ui/page/focus-return';

export interface ChooseHow {
  newTab: boolean;
  alternative: boolean;
}

function LayerWhileOpen() {
  let marker!: HTMLSpanElement;
  onMount(() => onCleanup(commandRegistry.openLayer(marker.closest('[role="dialog"]') ?? marker)));
  return <span ref={marker} hidden />;
}

export function FinderDialog<T>(props: {
  title: string;
  placeholder: string;
  open: boolean;
  onClose: () => void;
  query: string;
  onQuery: (query: string) => void;
  entries: readonly T[];
  render: (entry: T) => JSX.Element;
  onChoose: (entry: T | undefined, how: ChooseHow) => void;
  status?: JSX.Element;
  footer?: JSX.Element;
}) {
  const [selected, setSelected] = createSignal(0);
  const focusReturn = createFocusReturn();
  createEffect(on(() => props.entries, () => setSelected(0)));
  const key = (event: KeyboardEvent) => {
    const count = props.entries.length;
    if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
      event.preventDefault();
      if (count > 0) setSelected((at) => (at + (event.key === 'ArrowDown' ? 1 : -1) + count) % count);
    } else if (event.key === 'Enter' && !event.isComposing) {
      event.preventDefault();
      props.onChoose(props.entries[selected()], { newTab: event.ctrlKey || event.metaKey, alternative: event.shiftKey });
    }
  };
  return (
    <Dialog open={props.open} onOpenChange={(open) => !open && props.onClose()}>
      <Dialog.Portal>
        <Dialog.Overlay class="dialog-overlay" />
        <div class="dialog-positioner">
          <Dialog.Content class="dialog finder-dialog" {...focusReturn}>
            <LayerWhileOpen />
            <Dialog.Title class="visually-hidden">{props.title}</Dialog.Title>
            <input
              class="finder-field"
              type="search"
              aria-label={props.title}
              placeholder={props.placeholder}
              value={props.query}
              onInput={(event) => props.onQuery(event.currentTarget.value)}
              onKeyDown={key}
              role="combobox"
              aria-expanded="true"
              aria-controls="finder-list"
              aria-activedescendant={props.entries.length > 0 ? `finder-entry-${selected()}` : undefined}
            />
            <Show when={props.status}>{props.status}</Show>
            <ul id="finder-list" class="finder-list" role="listbox" aria-label={props.title}>
              <For each={props.entries}>
                {(entry, i) => (
                  <li
                    id={`finder-entry-${i()}`}
                    role="option"
                    class="finder-entry"
                    aria-selected={selected() === i()}
                    onPointerMove={() => setSelected(i())}
                    onClick={(event) => props.onChoose(entry, { newTab: event.ctrlKey || event.metaKey, alternative: event.shiftKey })}
                  >
                    {props.render(entry)}
                  </li>
                )}
              </For>
            </ul>
            <Show when={props.footer}><div class="finder-footer">{props.footer}</div></Show>
          </Dialog.Content>
        </div>
      </Dialog.Portal>
    </Dialog>
  );
}
