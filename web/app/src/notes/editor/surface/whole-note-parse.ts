/**
 * Parses the whole note while the page is idle. CodeMirror's own parser stops
 * a little past the visible text, and an unfinished tree cannot be reused
 * after the last blank line it saw: in a long note with few blank lines every
 * keystroke then parses again everything from the edit to where the parser
 * had stopped. Once the whole note is parsed, a keystroke parses only the
 * block it changed.
 */
import { ensureSyntaxTree, syntaxTree, syntaxTreeAvailable } from "@codemirror/language";
import { type EditorView, ViewPlugin, type ViewUpdate } from "@codemirror/view";

/** Quiet time after an edit before parsing resumes, so typing is never slowed by it. */
const PAUSE_AFTER_EDIT_MS = 300;
/** Longest piece of parsing at a time, so a key pressed meanwhile waits little. */
const LONGEST_SLICE_MS = 20;

type IdleDeadline = { timeRemaining(): number };

function whenIdle(work: (deadline: IdleDeadline) => void): () => void {
  if (typeof requestIdleCallback === "function") {
    const id = requestIdleCallback(work, { timeout: 2000 });
    return () => cancelIdleCallback(id);
  }
  const id = setTimeout(() => work({ timeRemaining: () => LONGEST_SLICE_MS }), 0);
  return () => clearTimeout(id);
}

export const wholeNoteParse = ViewPlugin.fromClass(
  class {
    private cancel: (() => void) | undefined;

    constructor(private readonly view: EditorView) {
      this.resume(0);
    }

    update(update: ViewUpdate) {
      if (update.docChanged) this.resume(PAUSE_AFTER_EDIT_MS);
    }

    destroy() {
      this.cancel?.();
    }

    private resume(pause: number) {
      this.cancel?.();
      const timer = setTimeout(() => (this.cancel = whenIdle((deadline) => this.work(deadline))), pause);
      this.cancel = () => clearTimeout(timer);
    }

    private work(deadline: IdleDeadline) {
      this.cancel = undefined;
      const { state } = this.view;
      if (syntaxTreeAvailable(state, state.doc.length)) return;
      const slice = Math.max(1, Math.min(LONGEST_SLICE_MS, deadline.timeRemaining()));
      const tree = ensureSyntaxTree(state, state.doc.length, slice);
      if (!tree) {
        this.resume(0);
        return;
      }
      // An empty transaction lets highlighting and folding see the finished tree.
      if (tree !== syntaxTree(state)) this.view.dispatch({});
    }
  },
);
