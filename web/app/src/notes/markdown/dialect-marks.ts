/**
 * The dialect's own marks in the note surface: highlights drawn with their
 * colour's class and comments dimmed, never inside code.
 */
import { syntaxTree } from "@codemirror/language";
import { type EditorState, type Extension, RangeSetBuilder } from "@codemirror/state";
import { Decoration, type DecorationSet, EditorView, ViewPlugin, type ViewUpdate } from "@codemirror/view";
import { commentRanges, highlightRanges } from "./dialect-inline";

const CODE = new Set(["InlineCode", "FencedCode", "CodeBlock", "CodeText"]);

function inCode(state: EditorState, pos: number): boolean {
  for (let node: ReturnType<ReturnType<typeof syntaxTree>["resolveInner"]> | null = syntaxTree(state).resolveInner(pos, 1); node; node = node.parent) {
    if (CODE.has(node.name)) return true;
  }
  return false;
}

function marks(view: EditorView): DecorationSet {
  const found: { from: number; to: number; decoration: Decoration }[] = [];
  for (const { from, to } of view.visibleRanges) {
    const start = view.state.doc.lineAt(from).from;
    const text = view.state.doc.sliceString(start, view.state.doc.lineAt(to).to);
    const noCode = new Uint8Array(text.length);
    for (const range of commentRanges(text, noCode)) {
      if (inCode(view.state, start + range.from)) continue;
      found.push({ from: start + range.from, to: start + range.to, decoration: Decoration.mark({ class: "cm-note-comment" }) });
    }
    for (const range of highlightRanges(text)) {
      if (inCode(view.state, start + range.from)) continue;
      found.push({
        from: start + range.from, to: start + range.to,
        decoration: Decoration.mark({ class: `cm-note-highlight${range.colour ? ` cm-note-highlight-${range.colour}` : ""}` }),
      });
    }
  }
  found.sort((a, b) => a.from - b.from || a.to - b.to);
  const builder = new RangeSetBuilder<Decoration>();
  let last = -1;
  for (const mark of found) {
    if (mark.from < last) continue;
    builder.add(mark.from, mark.to, mark.decoration);
    last = mark.to;
  }
  return builder.finish();
}

export const dialectMarks: Extension = [
  ViewPlugin.fromClass(
    class {
      decorations: DecorationSet;
      constructor(view: EditorView) {
        this.decorations = marks(view);
      }
      update(update: ViewUpdate) {
        if (update.docChanged || update.viewportChanged) this.decorations = marks(update.view);
      }
    },
    { decorations: (value) => value.decorations },
  ),
  EditorView.baseTheme({
    ".cm-note-comment": { opacity: "0.55" },
    ".cm-note-highlight": { backgroundColor: "rgba(250, 204, 21, 0.4)" },
    ".cm-note-highlight-red": { backgroundColor: "rgba(239, 68, 68, 0.3)" },
    ".cm-note-highlight-orange": { backgroundColor: "rgba(249, 115, 22, 0.3)" },
    ".cm-note-highlight-green": { backgroundColor: "rgba(34, 197, 94, 0.3)" },
    ".cm-note-highlight-blue": { backgroundColor: "rgba(59, 130, 246, 0.3)" },
    ".cm-note-highlight-purple": { backgroundColor: "rgba(168, 85, 247, 0.3)" },
  }),
];
