import { type Toast, type ToastMessage, toastRegion } from "./toast-store";

/** Shows an undo toast; it replaces the one shown before, so only the newest can be undone. */
export function showUndo(message: ToastMessage & { undo: () => unknown }): Toast {
  return toastRegion("undo-toast").show(message, { replace: true });
}
