import { AlertDialog } from '@kobalte/core/alert-dialog';
import { Show } from 'solid-js';
import { buttonClass } from '../page/Button';
import { createFocusReturn } from '../page/focus-return';
import { pendingQuestion } from './ask';

/** The one confirmation dialog of the application; `ask` opens it. */
export function ConfirmDialog() {
  let cancelButton: HTMLButtonElement | undefined;
  const answer = (confirmed: boolean) => pendingQuestion()?.answer(confirmed);
  const focusReturn = createFocusReturn();
  return (
    <AlertDialog open={pendingQuestion() !== null} onOpenChange={(open) => { if (!open) answer(false); }} modal>
      <AlertDialog.Portal>
        <AlertDialog.Overlay class="dialog-overlay" />
        <div class="dialog-positioner">
          <AlertDialog.Content
            class="dialog"
            onOpenAutoFocus={(event) => {
              focusReturn.onOpenAutoFocus();
              event.preventDefault();
              cancelButton?.focus();
            }}
            onCloseAutoFocus={focusReturn.onCloseAutoFocus}
            onPointerDownOutside={() => answer(false)}
          >
            <Show when={pendingQuestion()}>
              {(entry) => (
                <>
                  <AlertDialog.Title class="dialog-title">{entry().question.title}</AlertDialog.Title>
                  <AlertDialog.Description class="dialog-body">{entry().question.body}</AlertDialog.Description>
                  <div class="dialog-actions">
                    <button type="button" ref={cancelButton} class={buttonClass('secondary')} onClick={() => answer(false)}>
                      {entry().question.cancel}
                    </button>
                    <button
                      type="button"
                      class={buttonClass(entry().question.danger === false ? 'primary' : 'danger')}
                      onClick={() => answer(true)}
                    >
                      {entry().question.confirm}
                    </button>
                  </div>
                </>
              )}
            </Show>
          </AlertDialog.Content>
        </div>
      </AlertDialog.Portal>
    </AlertDialog>
  );
}
