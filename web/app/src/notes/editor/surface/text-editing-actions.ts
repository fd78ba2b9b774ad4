/**
 * How the note surface performs the shared text-editing commands: each
 * command id of the keymap runs the matching CodeMirror command.
 */
import * as cm from "@codemirror/commands";
import type { EditorView } from "@codemirror/view";

type ViewCommand = (view: EditorView) => boolean;

const ACTIONS: Record<string, ViewCommand> = {
  "editor.cursor.char-left": cm.cursorCharLeft,
  "editor.select.char-left": cm.selectCharLeft,
  "editor.cursor.char-right": cm.cursorCharRight,
  "editor.select.char-right": cm.selectCharRight,
  "editor.cursor.line-up": cm.cursorLineUp,
  "editor.select.line-up": cm.selectLineUp,
  "editor.cursor.line-down": cm.cursorLineDown,
  "editor.select.line-down": cm.selectLineDown,
  "editor.cursor.word-left": cm.cursorGroupLeft,
  "editor.select.word-left": cm.selectGroupLeft,
  "editor.cursor.word-right": cm.cursorGroupRight,
  "editor.select.word-right": cm.selectGroupRight,
  "editor.cursor.syntax-left": cm.cursorSyntaxLeft,
  "editor.select.syntax-left": cm.selectSyntaxLeft,
  "editor.cursor.syntax-right": cm.cursorSyntaxRight,
  "editor.select.syntax-right": cm.selectSyntaxRight,
  "editor.cursor.line-start": cm.cursorLineBoundaryBackward,
  "editor.select.line-start": cm.selectLineBoundaryBackward,
  "editor.cursor.line-end": cm.cursorLineBoundaryForward,
  "editor.select.line-end": cm.selectLineBoundaryForward,
  "editor.cursor.logical-line-start": cm.cursorLineStart,
  "editor.select.logical-line-start": cm.selectLineStart,
  "editor.cursor.logical-line-end": cm.cursorLineEnd,
  "editor.select.logical-line-end": cm.selectLineEnd,
  "editor.cursor.doc-start": cm.cursorDocStart,
  "editor.select.doc-start": cm.selectDocStart,
  "editor.cursor.doc-end": cm.cursorDocEnd,
  "editor.select.doc-end": cm.selectDocEnd,
  "editor.cursor.page-up": cm.cursorPageUp,
  "editor.select.page-up": cm.selectPageUp,
  "editor.cursor.page-down": cm.cursorPageDown,
  "editor.select.page-down": cm.selectPageDown,
  "editor.cursor.matching-bracket": cm.cursorMatchingBracket,
  "editor.select.line": cm.selectLine,
  "editor.select.parent-syntax": cm.selectParentSyntax,
  "editor.select.simplify": cm.simplifySelection,
  "editor.cursor.add-above": cm.addCursorAbove,
  "editor.cursor.add-below": cm.addCursorBelow,
  "editor.newline": cm.insertNewlineAndIndent,
  "editor.line.blank": cm.insertBlankLine,
  "editor.line.split": cm.splitLine,
  "editor.delete.char-back": cm.deleteCharBackward,
  "editor.delete.char-forward": cm.deleteCharForward,
  "editor.delete.word-back": cm.deleteGroupBackward,
  "editor.delete.word-forward": cm.deleteGroupForward,
  "editor.delete.line-start": cm.deleteLineBoundaryBackward,
  "editor.delete.line-end-boundary": cm.deleteLineBoundaryForward,
  "editor.delete.to-line-end": cm.deleteToLineEnd,
  "editor.line.delete": cm.deleteLine,
  "editor.line.move-up": cm.moveLineUp,
  "editor.line.move-down": cm.moveLineDown,
  "editor.line.copy-up": cm.copyLineUp,
  "editor.line.copy-down": cm.copyLineDown,
  "editor.indent.less": cm.indentLess,
  "editor.indent.more": cm.indentMore,
  "editor.indent.auto": cm.indentSelection,
  "editor.comment.toggle": cm.toggleComment,
  "editor.comment.toggle-block": cm.toggleBlockComment,
  "editor.chars.transpose": cm.transposeChars,
  "editor.select-all": cm.selectAll,
  "editor.undo": cm.undo,
  "editor.redo": cm.redo,
  "editor.undo-selection": cm.undoSelection,
  "editor.redo-selection": cm.redoSelection,
  "editor.tab-focus": cm.toggleTabFocusMode,
  "editor.focus.release": cm.temporarilySetTabFocusMode,
};

/** Runs the text-editing command `commandId` in `view`; false for an id it does not know. */
export function runTextEditing(view: EditorView, commandId: string): boolean {
  const action = ACTIONS[commandId];
  if (!action) return false;
  action(view);
  return true;
}

