import type { Command, Rank, ScopeContext } from './command-types';
import { keySpecs } from './key-specs';

/** How an editor field performs a text-editing command; it puts this in its region's context as `edit`. */
export type EditAction = (commandId: string) => void;

type Entry = [id: string, title: string, keys: string[], options?: { rank?: Rank; palette?: false; fallback?: true; cells?: true }];

const NAVIGATION: Entry[] = [
  ['cursor.char-left', 'Move left', ['arrowleft', 'ctrl+b@mac']],
  ['select.char-left', 'Select left', ['shift+arrowleft', 'ctrl+shift+b@mac']],
  ['cursor.char-right', 'Move right', ['arrowright', 'ctrl+f@mac']],
  ['select.char-right', 'Select right', ['shift+arrowright', 'ctrl+shift+f@mac']],
  ['cursor.line-up', 'Move up', ['arrowup', 'ctrl+p@mac']],
  ['select.line-up', 'Select up', ['shift+arrowup', 'ctrl+shift+p@mac']],
  ['cursor.line-down', 'Move down', ['arrowdown', 'ctrl+n@mac']],
  ['select.line-down', 'Select down', ['shift+arrowdown', 'ctrl+shift+n@mac']],
  ['cursor.word-left', 'Move one word left', ['mod+arrowleft@other', 'alt+arrowleft@mac']],
  ['select.word-left', 'Select one word left', ['mod+shift+arrowleft@other', 'alt+shift+arrowleft@mac']],
  ['cursor.word-right', 'Move one word right', ['mod+arrowright@other', 'alt+arrowright@mac']],
  ['select.word-right', 'Select one word right', ['mod+shift+arrowright@other', 'alt+shift+arrowright@mac']],
  ['cursor.syntax-left', 'Move over syntax left', ['alt+arrowleft@other', 'ctrl+arrowleft@mac']],
  ['select.syntax-left', 'Select over syntax left', ['alt+shift+arrowleft@other', 'ctrl+shift+arrowleft@mac']],
  ['cursor.syntax-right', 'Move over syntax right', ['alt+arrowright@other', 'ctrl+arrowright@mac']],
  ['select.syntax-right', 'Select over syntax right', ['alt+shift+arrowright@other', 'ctrl+shift+arrowright@mac']],
  ['cursor.line-start', 'Move to line start', ['home', 'mod+arrowleft@mac']],
  ['select.line-start', 'Select to line start', ['shift+home', 'mod+shift+arrowleft@mac']],
  ['cursor.line-end', 'Move to line end', ['end', 'mod+arrowright@mac']],
  ['select.line-end', 'Select to line end', ['shift+end', 'mod+shift+arrowright@mac']],
  ['cursor.logical-line-start', 'Move to start of line', ['ctrl+a@mac']],
  ['select.logical-line-start', 'Select to start of line', ['ctrl+shift+a@mac']],
  ['cursor.logical-line-end', 'Move to end of line', ['ctrl+e@mac']],
  ['select.logical-line-end', 'Select to end of line', ['ctrl+shift+e@mac']],
  ['cursor.doc-start', 'Move to document start', ['mod+home', 'mod+arrowup@mac']],
  ['select.doc-start', 'Select to document start', ['mod+shift+home', 'mod+shift+arrowup@mac']],
  ['cursor.doc-end', 'Move to document end', ['mod+end', 'mod+arrowdown@mac']],
  ['select.doc-end', 'Select to document end', ['mod+shift+end', 'mod+shift+arrowdown@mac']],
  ['cursor.page-up', 'Page up', ['pageup', 'ctrl+arrowup@mac']],
  ['select.page-up', 'Select page up', ['shift+pageup', 'ctrl+shift+arrowup@mac']],
  ['cursor.page-down', 'Page down', ['pagedown', 'ctrl+arrowdown@mac', 'ctrl+v@mac']],
  ['select.page-down', 'Select page down', ['shift+pagedown', 'ctrl+shift+arrowdown@mac']],
  ['cursor.matching-bracket', 'Go to matching bracket', ['mod+shift+backslash']],
  ['select.line', 'Select line', ['alt+l@other', 'ctrl+l@mac']],
  ['select.parent-syntax', 'Select the enclosing syntax', ['mod+i']],
  ['select.simplify', 'Back to one cursor', ['escape']],
  ['cursor.add-above', 'Add a cursor above', ['mod+alt+arrowup']],
  ['cursor.add-below', 'Add a cursor below', ['mod+alt+arrowdown']],
];

const EDITING: Entry[] = [
  ['newline', 'New line', ['enter', 'shift+enter'], { rank: 'low' }],
  ['line.blank', 'Insert a blank line', ['mod+enter']],
  ['line.split', 'Split line', ['ctrl+o@mac']],
  ['delete.char-back', 'Delete character before', ['backspace', 'shift+backspace', 'ctrl+h@mac'], { fallback: true }],
  ['delete.char-forward', 'Delete character after', ['delete', 'ctrl+d@mac'], { fallback: true }],
  ['delete.word-back', 'Delete word before', ['mod+backspace@other', 'alt+backspace@mac']],
  ['delete.word-forward', 'Delete word after', ['mod+delete@other', 'alt+delete@mac']],
  ['delete.line-start', 'Delete to line start', ['mod+backspace@mac']],
  ['delete.line-end-boundary', 'Delete to line end', ['mod+delete@mac']],
  ['delete.to-line-end', 'Delete to end of line', ['ctrl+k@mac']],
  ['line.delete', 'Delete line', ['mod+shift+k']],
  ['line.move-up', 'Move line up', ['alt+arrowup']],
  ['line.move-down', 'Move line down', ['alt+arrowdown']],
  ['line.copy-up', 'Copy line up', ['alt+shift+arrowup']],
  ['line.copy-down', 'Copy line down', ['alt+shift+arrowdown']],
  ['indent.less', 'Indent less', ['mod+[']],
  ['indent.more', 'Indent more', ['mod+]']],
  ['indent.auto', 'Reindent selection', ['mod+alt+backslash']],
  ['comment.toggle', 'Toggle comment', ['mod+/']],
  ['comment.toggle-block', 'Toggle block comment', ['alt+shift+a@other', 'ctrl+shift+a@mac']],
  ['chars.transpose', 'Swap characters', ['ctrl+t@mac']],
  ['select-all', 'Select all', ['mod+a'], { cells: true }],
  ['undo', 'Undo', ['mod+z'], { cells: true }],
  ['redo', 'Redo', ['mod+y@other', 'mod+shift+z'], { cells: true }],
  ['undo-selection', 'Undo selection change', ['mod+u']],
  ['redo-selection', 'Redo selection change', ['alt+u@other', 'mod+shift+u@mac']],
  ['tab-focus', 'Toggle Tab moving focus', ['mod+m@other']],
  ['focus.release', 'Let Tab leave the editor', ['escape'], { rank: 'high', palette: false }],
];

const canEdit = (context: ScopeContext) => typeof context.edit === 'function';

function toCommand([suffix, title, keys, options = {}]: Entry, navigation: boolean): Command {
  const id = `editor.${suffix}`;
  return {
    id,
    title,
    category: 'Text editing',
    scope: 'editor.text',
    alsoIn: options.cells ? ['notes.table.cell'] : undefined,
    keys: keySpecs(keys, { repeat: true, rank: options.rank }),
    palette: navigation || options.palette === false ? false : undefined,
    nativeFallback: navigation || options.fallback,
    enabled: canEdit,
    run: ({ context }) => (context.edit as EditAction)(id),
  };
}

/** The keymap that every multi-line editor field shares; its region's context performs the edits. */
export const TEXT_EDITING_COMMANDS: readonly Command[] = [
  ...NAVIGATION.map((entry) => toCommand(entry, true)),
  ...EDITING.map((entry) => toCommand(entry, false)),
];
