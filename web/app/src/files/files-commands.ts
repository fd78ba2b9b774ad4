import { onCleanup } from 'solid-js';
import { commandRegistry } from '../ui/commands/app-registry';

export interface FilesListActions {
  open: () => void;
  rename: () => void;
  trash: () => void;
  selectAll: () => void;
  selectNone: () => void;
  toggleFocused: () => void;
}

/** The files area's scope and the keys of its list region; answers the ref that marks the region. */
export function useFilesCommands(actions: FilesListActions): (element: HTMLElement) => void {
  onCleanup(commandRegistry.defineScope({ id: 'files', title: 'Files', kind: 'module' }));
  onCleanup(commandRegistry.defineScope({ id: 'files.list', title: 'File list', kind: 'region', parent: 'files' }));
  onCleanup(commandRegistry.registerModule('files'));
  const command = (id: string, title: string, keys: string[], run: () => void, mutates = false) => ({
    id, title, category: 'Files', scope: 'files.list', keys: keys.map((key) => ({ key })), mutates, run,
  });
  onCleanup(commandRegistry.registerCommands([
    command('files.open', 'Open', ['enter'], actions.open),
    command('files.rename', 'Rename', ['f2'], actions.rename, true),
    command('files.delete', 'Move to trash', ['delete', 'mod+backspace'], actions.trash, true),
    command('files.select-all', 'Select all', ['mod+a'], actions.selectAll),
    command('files.select-none', 'Clear the selection', ['escape'], actions.selectNone),
    command('files.select-toggle', 'Select or unselect the focused row', ['space'], actions.toggleFocused),
  ]));
  return (element) => onCleanup(commandRegistry.registerRegion(element, 'files.list'));
}
