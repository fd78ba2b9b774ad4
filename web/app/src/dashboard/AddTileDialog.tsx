import { Dialog } from '@kobalte/core/dialog';
import { For } from 'solid-js';
import { AppIcon } from '../ui/icons/app-icon';
import type { AppEntry } from '../ui/layout/app-list';
import { createFocusReturn } from '../ui/page/focus-return';

/** The "Add to dashboard" dialog: the modules not yet on the dashboard. */
export function AddTileDialog(props: {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  choices: AppEntry[];
  onChoose: (href: string) => void;
}) {
  const focusReturn = createFocusReturn();
  return (
    <Dialog open={props.open} onOpenChange={props.onOpenChange}>
      <Dialog.Portal>
        <Dialog.Overlay class="dialog-overlay" />
        <div class="dialog-positioner">
          <Dialog.Content class="dialog" role="dialog" {...focusReturn}>
            <Dialog.Title class="dialog-title">Add to dashboard</Dialog.Title>
            <ul class="tiles">
              <For each={props.choices}>
                {(entry) => (
                  <li>
                    <button type="button" class="tile-link tile-add-choice" onClick={() => { props.onChoose(entry.href); props.onOpenChange(false); }}>
                      <span class="tile-label"><AppIcon name={entry.icon} /> {entry.label}</span>
                      <span class="tile-description">{entry.description}</span>
                    </button>
                  </li>
                )}
              </For>
            </ul>
            <div class="dialog-actions"><Dialog.CloseButton class="btn btn-secondary btn-md" aria-label="Close">Close</Dialog.CloseButton></div>
          </Dialog.Content>
        </div>
      </Dialog.Portal>
    </Dialog>
  );
}
