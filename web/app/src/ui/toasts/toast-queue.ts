import { createSignal } from 'solid-js';

export type ToastMessage = {
  text: string;
  undo?: () => unknown;
  retry?: () => unknown;
  action?: { label: string; run: () => unknown };
  link?: { text: string; href: string };
};

export type Toast = ToastMessage & { id: number };

const [queues, setQueues] = createSignal<Record<string, Toast[]>>({});
let nextId = 1;

/** The toasts waiting in a region, oldest first; the region shows the first. */
export function toastsIn(region: string): Toast[] {
  return queues()[region] ?? [];
}

export function showToast(region: string, message: ToastMessage): number {
  const toast = { ...message, id: nextId++ };
  setQueues((all) => ({ ...all, [region]: [...(all[region] ?? []), toast] }));
  return toast.id;
}

/** Shows a toast in place of everything the region holds (undo toasts, notices). */
export function replaceToasts(region: string, message: ToastMessage): number {
  setQueues((all) => ({ ...all, [region]: [] }));
  return showToast(region, message);
}

export function dismissToast(region: string, id: number): void {
  setQueues((all) => ({ ...all, [region]: (all[region] ?? []).filter((t) => t.id !== id) }));
}

export const UNDO_REGION = 'undo-toast';
/** Update notices: no time-out, a new notice replaces the current one. */
export const APP_NOTICE_REGION = 'app-notice';

/** Shows an undo toast; a new one dismisses the one before. */
export function showUndo(message: ToastMessage): number {
  return replaceToasts(UNDO_REGION, message);
}
