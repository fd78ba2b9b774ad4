/**
 * Links in the note editor: mention chips, mention completion, following a
 * link (click or `notes.link.follow`), and arriving at a heading or block
 * named by the address's fragment (scrolled into view; a block flashes).
 */
import { acceptCompletion, autocompletion, closeCompletion, completionStatus, moveCompletionSelection, startCompletion } from "@codemirror/autocomplete";
import { type Extension, StateEffect, StateField } from "@codemirror/state";
import { Decoration, EditorView } from "@codemirror/view";
import type { Command, ScopeContext } from "../../ui/commands/command-types";
import { keySpecs } from "../../ui/commands/key-specs";
import { toastRegion } from "../../lib/core/toasts/toast-store";
import { blockLink } from "./block-link";
import { blockStart, headingStart } from "./block-position";
import { writeMention } from "./mentions";
import { mentionCompletion } from "./mention-completion";
import type { TitlesMap } from "./mention-display";
import { mentionAtCursor, mentionChips, type OpenLinkRequest, requestOf, targetsChanged } from "./mention-chips";

const FLASH_MS = 1800;
const HEADING_MARGIN = 16;

const flashLine = StateEffect.define<number | null>();
const flashField = StateField.define({
  create: () => Decoration.none,
  update(value, tr) {
    for (const effect of tr.effects) {
      if (effect.is(flashLine)) {
        value = effect.value === null ? Decoration.none : Decoration.set([Decoration.line({ class: "note-line-flash" }).range(effect.value)]);
      }
    }
    return value.map(tr.changes);
  },
  provide: (field) => EditorView.decorations.from(field),
});

export function editorLinkExtensions(titles: () => TitlesMap, follow: (request: OpenLinkRequest) => void): Extension[] {
  return [
    mentionChips(titles, follow),
    autocompletion({ override: [mentionCompletion(titles)], defaultKeymap: false, activateOnTyping: true, icons: false, interactionDelay: 0 }),
    flashField,
  ];
}

/** Tells the chips to redraw with the current titles. */
export const redrawChips = (view: EditorView) => view.dispatch({ effects: targetsChanged.of(null) });

/** Moves to the target the fragment names (URL-decoded): `^id` a block, else a heading's slug. */
export function jumpToFragment(view: EditorView, rawFragment: string): boolean {
  let fragment = rawFragment.replace(/^#/, "");
  try {
    fragment = decodeURIComponent(fragment);
  } catch {
    // a malformed escape is taken as typed
  }
  if (fragment === "") return false;
  const text = view.state.doc.toString();
  if (fragment.startsWith("^")) {
    const at = blockStart(text, fragment.slice(1));
    if (at === null) return false;
    view.dispatch({ selection: { anchor: at }, effects: [EditorView.scrollIntoView(at, { y: "center" }), flashLine.of(at)] });
    setTimeout(() => view.dispatch({ effects: flashLine.of(null) }), FLASH_MS);
    return true;
  }
  const at = headingStart(text, fragment);
  if (at === null) return false;
  view.dispatch({ selection: { anchor: at }, effects: EditorView.scrollIntoView(at, { y: "start", yMargin: HEADING_MARGIN }) });
  return true;
}

type LinkContext = ScopeContext & { view: EditorView };
const viewOf = (context: ScopeContext) => (context as LinkContext).view;
const completing = (context: ScopeContext) => viewOf(context) !== undefined && completionStatus(viewOf(context).state) === "active";

function completionCommand(id: string, title: string, keys: string[], action: (view: EditorView) => boolean): Command {
  return {
    id, title, category: "Notes", scope: "notes.editor", palette: false,
    keys: keySpecs(keys, { rank: "highest" }),
    enabled: completing,
    run: ({ context }) => void action(viewOf(context)),
  };
}

/** Commands of links in the editor's region: suggestions and following the link at the cursor. */
async function copyBlockLink(view: EditorView, noteId: string) {
  const found = blockLink(view.state.doc.toString(), view.state.selection.main.head);
  const notices = toastRegion("app-notice");
  if ("notice" in found) return void notices.show({ text: found.notice });
  if (found.change) view.dispatch({ changes: found.change });
  try {
    await navigator.clipboard.writeText(writeMention(noteId, { blockId: found.id }));
    notices.show({ text: "Copied link to block." });
  } catch {
    notices.show({ text: "Could not copy to the clipboard." });
  }
}

export function editorLinkCommands(noteId: string, titles: () => TitlesMap, follow: (request: OpenLinkRequest) => void): Command[] {
  return [
    {
      id: "notes.link.copy-block", title: "Copy link to this block", category: "Notes", scope: "notes.editor",
      keys: keySpecs(["mod+alt+k"]), mutates: true,
      enabled: (context) => viewOf(context) !== undefined,
      run: ({ context }) => void copyBlockLink(viewOf(context), noteId),
    },
    {
      id: "notes.completion.start", title: "Show suggestions", category: "Notes", scope: "notes.editor",
      keys: keySpecs(["mod+space@other", "ctrl+space@mac", "alt+backtick@mac", "alt+i@mac"]),
      enabled: (context) => viewOf(context) !== undefined,
      run: ({ context }) => void startCompletion(viewOf(context)),
    },
    completionCommand("notes.completion.accept", "Accept suggestion", ["enter"], acceptCompletion),
    completionCommand("notes.completion.close", "Close suggestions", ["escape"], closeCompletion),
    completionCommand("notes.completion.next", "Next suggestion", ["arrowdown"], moveCompletionSelection(true)),
    completionCommand("notes.completion.previous", "Previous suggestion", ["arrowup"], moveCompletionSelection(false)),
    completionCommand("notes.completion.next-page", "Next page of suggestions", ["pagedown"], moveCompletionSelection(true, "page")),
    completionCommand("notes.completion.previous-page", "Previous page of suggestions", ["pageup"], moveCompletionSelection(false, "page")),
    {
      id: "notes.link.follow", title: "Follow link", category: "Notes", scope: "notes.editor",
      keys: keySpecs(["alt+enter"]),
      enabled: (context) => viewOf(context) !== undefined,
      run: ({ context }) => {
        const mention = mentionAtCursor(viewOf(context).state);
        if (!mention) return;
        const state = titles().get(mention.target)?.state;
        if (state === "live" || state === "trashed") follow(requestOf(mention, state === "trashed"));
      },
    },
  ];
}
