import { onCleanup } from 'solid-js';
import { commandRegistry } from '../../ui/commands/app-registry';

/** While the notes area is shown: its module scope and "New note" (Alt+N, or Mod+; then N). */
export function useNotesCommands(newNote: () => unknown): void {
  onCleanup(commandRegistry.defineScope({ id: 'notes', title: 'Notes', kind: 'module' }));
  onCleanup(commandRegistry.registerModule('notes'));
  onCleanup(commandRegistry.registerCommands([{
    id: 'notes.new',
    title: 'New note',
    category: 'Notes',
    scope: 'notes',
    keys: [{ key: 'alt+n' }, { key: 'mod+; n' }],
    mutates: true,
    exclusive: true,
    run: () => newNote(),
  }]));
}
