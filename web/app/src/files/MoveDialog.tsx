import { Dialog } from '@kobalte/core/dialog';
import { createMemo, createSignal, For } from 'solid-js';
import { Button } from '../ui/page/Button';
import type { FolderRef, ItemRef } from './file-requests';
import { moveRefusal } from './move-rules';

/** "Move to…": a folder to move the items into, or the top level. */
export function MoveDialog(props: { items: ItemRef[] | null; folders: FolderRef[]; from?: string | null; onClose: () => void; onMove: (folderId: string | null) => void }) {
  const [target, setTarget] = createSignal<string | null>(null);
  const refusal = createMemo(() => (props.items ? moveRefusal(props.items, target(), props.folders, props.from === undefined ? undefined : () => props.from) : null));
  const sorted = () => [...props.folders].sort((a, b) => a.name.localeCompare(b.name));
  const title = () => (props.items?.length === 1 ? 'Move to…' : `Move ${props.items?.length ?? 0} items to…`);
  return (
    <Dialog open={props.items !== null} onOpenChange={(open) => !open && props.onClose()} modal>
      <Dialog.Portal>
        <Dialog.Overlay class="dialog-overlay" />
        <div class="dialog-positioner">
          <Dialog.Content class="dialog">
            <Dialog.Title class="dialog-title">{title()}</Dialog.Title>
            <div class="move-targets" role="radiogroup" aria-label="Folders">
              <label class="move-target">
                <input type="radio" name="move-target" checked={target() === null} onChange={() => setTarget(null)} /> My files
              </label>
              <For each={sorted()}>
                {(folder) => (
                  <label class="move-target">
                    <input type="radio" name="move-target" checked={target() === folder.id} onChange={() => setTarget(folder.id)} /> {folder.name}
                  </label>
                )}
              </For>
            </div>
            <p class="muted" role="status">{refusal() ?? ''}</p>
            <div class="row-wrap dialog-actions">
              <Button variant="ghost" onClick={() => props.onClose()}>Cancel</Button>
              <Button variant="primary" disabled={refusal() !== null} onClick={() => props.onMove(target())}>Move here</Button>
            </div>
          </Dialog.Content>
        </div>
      </Dialog.Portal>
    </Dialog>
  );
}
