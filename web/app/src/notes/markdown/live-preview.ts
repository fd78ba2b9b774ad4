/**
 * Live Preview in the note surface: Markdown marks (heading hashes, emphasis,
 * strikethrough and code marks, link brackets and addresses) are hidden on
 * every line but the ones the selection touches, and heading lines are drawn
 * at their level's size. Switched on and off with `setLivePreview`.
 */
import { syntaxTree } from "@codemirror/language";
import { type EditorState, type Extension, RangeSetBuilder, StateEffect, StateField } from "@codemirror/state";
import { Decoration, type DecorationSet, EditorView, ViewPlugin, type ViewUpdate } from "@codemirror/view";

export const setLivePreview = StateEffect.define<boolean>();

const livePreviewOn = StateField.define<boolean>({
  create: () => false,
  update: (value, tr) => tr.effects.reduce((on, effect) => (effect.is(setLivePreview) ? effect.value : on), value),
});

const HIDDEN = new Set(["HeaderMark", "EmphasisMark", "StrikethroughMark", "CodeMark", "LinkMark", "URL"]);
const hide = Decoration.replace({});

function activeLines(state: EditorState): Set<number> {
  const lines = new Set<number>();
  for (const range of state.selection.ranges) {
    for (let line = state.doc.lineAt(range.from).number; line <= state.doc.lineAt(range.to).number; line++) lines.add(line);
  }
  return lines;
}

function decorations(view: EditorView): DecorationSet {
  const builder = new RangeSetBuilder<Decoration>();
  if (!view.state.field(livePreviewOn)) return builder.finish();
  const active = activeLines(view.state);
  const ranges: { from: number; to: number; decoration: Decoration }[] = [];
  for (const { from, to } of view.visibleRanges) {
    syntaxTree(view.state).iterate({
      from, to,
      enter: (node) => {
        const heading = /^ATXHeading(\d)$/.exec(node.name);
        const line = view.state.doc.lineAt(node.from);
        if (heading) ranges.push({ from: line.from, to: line.from, decoration: Decoration.line({ class: `cm-live-heading cm-live-h${heading[1]}` }) });
        if (!HIDDEN.has(node.name) || active.has(line.number)) return;
        // Code fences keep their marks; only inline code marks hide.
        if (node.name === "CodeMark" && node.node.parent?.name !== "InlineCode") return;
        if (node.name === "URL" && node.node.parent?.name !== "Link") return;
        let end = node.to;
        if (node.name === "HeaderMark" && view.state.doc.sliceString(end, end + 1) === " ") end++;
        if (node.name === "LinkMark" && node.node.parent?.name === "Link" && view.state.doc.sliceString(node.from, node.to) === "(") {
          end = node.node.parent.to; // `(address "title")` goes whole
        }
        if (end > node.from) ranges.push({ from: node.from, to: end, decoration: hide });
      },
    });
  }
  ranges.sort((a, b) => a.from - b.from || a.to - b.to);
  let last = -1;
  for (const range of ranges) {
    if (range.from < last) continue;
    builder.add(range.from, range.to, range.decoration);
    if (range.to > range.from) last = range.to;
  }
  return builder.finish();
}

export const livePreview: Extension = [
  livePreviewOn,
  ViewPlugin.fromClass(
    class {
      decorations: DecorationSet;
      constructor(view: EditorView) {
        this.decorations = decorations(view);
      }
      update(update: ViewUpdate) {
        const switched = update.transactions.some((tr) => tr.effects.some((effect) => effect.is(setLivePreview)));
        if (update.docChanged || update.viewportChanged || update.selectionSet || switched || update.startState.field(livePreviewOn) !== update.state.field(livePreviewOn)) {
          this.decorations = decorations(update.view);
        }
      }
    },
    { decorations: (value) => value.decorations },
  ),
  EditorView.baseTheme({
    ".cm-live-h1": { fontSize: "1.6em", fontWeight: "700" },
    ".cm-live-h2": { fontSize: "1.35em", fontWeight: "700" },
    ".cm-live-h3": { fontSize: "1.15em", fontWeight: "600" },
    ".cm-live-h4, .cm-live-h5, .cm-live-h6": { fontWeight: "600" },
  }),
];
