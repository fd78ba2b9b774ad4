/**
 * Commands of the note editor's region that the surface performs itself:
 * smart lists, find and replace, and folding. The region's context carries
 * the surface's view as `view` and the editor settings as `settings`.
 */
import { deleteCharBackward, insertNewlineAndIndent } from "@codemirror/commands";
import { deleteMarkupBackward, insertNewlineContinueMarkup } from "@codemirror/lang-markdown";
import { foldAll, foldCode, unfoldAll, unfoldCode } from "@codemirror/language";
import { closeSearchPanel, findNext, findPrevious, gotoLine, openSearchPanel, searchPanelOpen, selectMatches, selectNextOccurrence } from "@codemirror/search";
import type { EditorView } from "@codemirror/view";
import type { Command, KeySpec, Rank, ScopeContext } from "../../../ui/commands/command-types";
import { keySpecs } from "../../../ui/commands/key-specs";
import type { NoteEditorSettings } from "./editor-settings";

export type NoteSurfaceContext = ScopeContext & { view: EditorView; settings: () => NoteEditorSettings };

type Action = (view: EditorView) => boolean;

const viewOf = (context: ScopeContext) => (context as NoteSurfaceContext).view;
const smartLists = (context: ScopeContext) => (context as NoteSurfaceContext).settings?.().smartLists === true;

function command(
  id: string,
  title: string,
  keys: string[],
  action: Action,
  options: { rank?: Rank; palette?: false; mutates?: true; enabled?: (context: ScopeContext) => boolean; when?: KeySpec["when"] } = {},
): Command {
  return {
    id,
    title,
    category: "Notes",
    scope: "notes.editor",
    keys: keySpecs(keys, { rank: options.rank, when: options.when }),
    palette: options.palette,
    mutates: options.mutates,
    enabled: (context) => viewOf(context) !== undefined && (options.enabled?.(context) ?? true),
    run: ({ context }) => {
      const view = viewOf(context);
      action(view);
      view.focus();
    },
  };
}

export const NOTE_SURFACE_COMMANDS: readonly Command[] = [
  command("notes.list.continue", "Continue a list", ["enter"], (view) => insertNewlineContinueMarkup(view) || insertNewlineAndIndent(view), {
    palette: false, mutates: true, when: smartLists,
  }),
  command("notes.list.delete-markup", "Delete a list or quote marker", ["backspace"], (view) => deleteMarkupBackward(view) || deleteCharBackward(view), {
    palette: false, mutates: true, when: smartLists,
  }),
  command("notes.fold.here", "Fold", ["mod+shift+[@other", "mod+alt+[@mac"], foldCode),
  command("notes.fold.undo", "Unfold", ["mod+shift+]@other", "mod+alt+]@mac"], unfoldCode),
  command("notes.fold.all", "Fold all", ["mod+alt+[@other"], foldAll),
  command("notes.fold.undo-all", "Unfold all", ["mod+alt+]@other"], unfoldAll),
  command("notes.find.open", "Find in note", ["mod+f"], openSearchPanel),
  command("notes.find.replace", "Find and replace", ["mod+h@other", "mod+alt+f@mac"], openSearchPanel),
  command("notes.find.next", "Find next", ["f3", "mod+g"], findNext),
  command("notes.find.previous", "Find previous", ["shift+f3", "mod+shift+g"], findPrevious),
  command("notes.find.close", "Close find", ["escape"], closeSearchPanel, {
    rank: "high", palette: false, enabled: (context) => searchPanelOpen(viewOf(context).state),
  }),
  command("notes.find.select-matches", "Select all matches", ["mod+shift+l"], selectMatches),
  command("notes.find.select-next", "Select next match", ["mod+d"], selectNextOccurrence),
  command("notes.find.go-to-line", "Go to line", ["mod+alt+g"], gotoLine),
];
