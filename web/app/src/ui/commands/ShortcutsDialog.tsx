import { Dialog } from '@kobalte/core/dialog';
import { A } from '@solidjs/router';
import { For, onCleanup, onMount } from 'solid-js';
import { commandRegistry } from './app-registry';
import { commandsByCategory } from './commands-by-category';
import { createFocusReturn } from '../page/focus-return';
import { shortcutsDialogOpen as open, setShortcutsDialogOpen as setOpen } from './shortcuts-dialog-state';

function LayerWhileOpen() {
  let marker!: HTMLSpanElement;
  onMount(() => {
    const dialog = marker.closest('[role="dialog"]') ?? marker;
    onCleanup(commandRegistry.openLayer(dialog));
  });
  return <span ref={marker} hidden />;
}

/** The "Keyboard shortcuts" dialog: every command with its current keys. */
export function ShortcutsDialog() {
  // Commands without a key on this platform have nothing to show here.
  const groups = () => commandsByCategory(commandRegistry.commands().filter((c) => commandRegistry.bindings(c.id).length > 0));
  const focusReturn = createFocusReturn();
  return (
    <Dialog open={open()} onOpenChange={setOpen}>
      <Dialog.Portal>
        <Dialog.Overlay class="dialog-overlay" />
        <div class="dialog-positioner">
          <Dialog.Content class="dialog shortcuts-dialog" role="dialog" {...focusReturn}>
            <LayerWhileOpen />
            <Dialog.Title class="dialog-title">Keyboard shortcuts</Dialog.Title>
            <A href="/account/shortcuts" onClick={() => setOpen(false)}>Change shortcuts</A>
            <For each={groups()}>
              {(group) => (
                <section class="shortcuts-group" aria-label={group.category}>
                  <h3>{group.category}</h3>
                  <dl class="shortcuts-list">
                    <For each={group.commands}>
                      {(command) => (
                        <div class="shortcuts-row">
                          <dt>{command.title}</dt>
                          <dd>{commandRegistry.shortcuts(command.id).join(', ')}</dd>
                        </div>
                      )}
                    </For>
                  </dl>
                </section>
              )}
            </For>
            <div class="dialog-actions"><Dialog.CloseButton class="btn btn-secondary btn-md" aria-label="Close">Close</Dialog.CloseButton></div>
          </Dialog.Content>
        </div>
      </Dialog.Portal>
    </Dialog>
  );
}
