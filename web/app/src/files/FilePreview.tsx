import { Dialog } from '@kobalte/core/dialog';
import { createResource, Match, Show, Switch } from 'solid-js';
import { errorText } from '../lib/core/api/error-text';
import { fileAddress } from '../lib/core/files/file-address';
import { fileKind } from '../lib/core/files/file-kind';
import { Button } from '../ui/page/Button';
import type { FileItem } from './file-requests';

const PREVIEWED = new Set(['image', 'pdf', 'text', 'audio', 'video']);

export const previewable = (file: FileItem) => PREVIEWED.has(fileKind(file.contentType ?? '', file.name));

async function loadPreview(file: FileItem) {
  const url = await fileAddress(file.id);
  const kind = fileKind(file.contentType ?? '', file.name);
  const text = kind === 'text' ? await (await fetch(url)).text() : '';
  return { url, kind, text };
}

/** A preview of an image, PDF, text, audio or video file in a dialog. */
export function FilePreview(props: { file: FileItem | null; onClose: () => void }) {
  const [shown] = createResource(() => props.file ?? undefined, loadPreview);
  return (
    <Dialog open={props.file !== null} onOpenChange={(open) => !open && props.onClose()} modal>
      <Dialog.Portal>
        <Dialog.Overlay class="dialog-overlay" />
        <div class="dialog-positioner">
          <Dialog.Content class="dialog preview-dialog">
            <Dialog.Title class="dialog-title">{props.file?.name}</Dialog.Title>
            <Show when={!shown.error} fallback={<p class="form-error" role="alert">{errorText(shown.error)}</p>}>
              <Show when={shown()}>
                {(preview) => (
                  <Switch>
                    <Match when={preview().kind === 'image'}><img class="preview-image" src={preview().url} alt={props.file?.name ?? ''} /></Match>
                    <Match when={preview().kind === 'pdf'}><iframe class="preview-frame" src={preview().url} title={props.file?.name ?? 'PDF'} /></Match>
                    <Match when={preview().kind === 'text'}><pre class="preview-text">{preview().text}</pre></Match>
                    <Match when={preview().kind === 'audio'}><audio controls src={preview().url} /></Match>
                    <Match when={preview().kind === 'video'}><video class="preview-image" controls src={preview().url} /></Match>
                  </Switch>
                )}
              </Show>
            </Show>
            <div class="row-wrap dialog-actions">
              <Button onClick={() => props.onClose()}>Close</Button>
            </div>
          </Dialog.Content>
        </div>
      </Dialog.Portal>
    </Dialog>
  );
}
