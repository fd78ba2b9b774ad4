import type { Scope } from './command-types';

/** The scopes every page may use; feature areas add their own modules and regions. */
export const STANDARD_SCOPES: readonly Scope[] = [
  { id: 'editor.text', title: 'Text editor', kind: 'region', text: true },
  { id: 'notes.editor', title: 'Note editor', kind: 'region', parent: 'editor.text', text: true },
  { id: 'notes.table.cell', title: 'Table cell', kind: 'region', parent: 'notes.editor', text: true, barrier: true },
  { id: 'chats.composer', title: 'Message box', kind: 'region', parent: 'editor.text', text: true },
];
