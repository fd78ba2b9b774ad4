/**
 * Handlers for a dialog's content that give focus back, on closing, to what
 * had it when the dialog opened: a dialog opened by code or a key rather than
 * by its own trigger would otherwise leave focus on the page body.
 */
export function createFocusReturn() {
  let previous: HTMLElement | null = null;
  return {
    onOpenAutoFocus: () => {
      previous = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    },
    onCloseAutoFocus: (event: Event) => {
      if (previous?.isConnected) {
        event.preventDefault();
        previous.focus();
      }
      previous = null;
    },
  };
}
