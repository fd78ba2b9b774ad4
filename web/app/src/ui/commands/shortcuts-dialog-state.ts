import { createSignal } from 'solid-js';

/** Whether the "Keyboard shortcuts" dialog is open; kept apart so opening it needs none of its code. */
export const [shortcutsDialogOpen, setShortcutsDialogOpen] = createSignal(false);
export const openShortcutsDialog = () => setShortcutsDialogOpen(true);
