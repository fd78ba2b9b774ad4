/**
 * Mentions drawn as chips in the note surface: each mention in view becomes
 * "@" and its shown text (live and trashed ones are links), except while the
 * selection touches it, when its source shows. Code, read from the Markdown
 * syntax tree, never holds one. Clicking a chip, or `notes.link.follow` at the
 * cursor, hands an open-link request to `follow`.
 */
import { syntaxTree } from "@codemirror/language";
import { type EditorState, type Extension, RangeSetBuilder, StateEffect } from "@codemirror/state";
import { Decoration, type DecorationSet, EditorView, ViewPlugin, type ViewUpdate, WidgetType } from "@codemirror/view";
import { mentionDisplay, type TitlesMap } from "./mention-display";
import { isWordCharacter, type Mention, parseMentionInside } from "./mentions";

export interface OpenLinkRequest {
  noteId: string;
  /** The heading text, or `^` + block id, or null. */
  heading: string | null;
  blockId?: string;
  trashed?: boolean;
  newTab?: boolean;
  split?: "right" | "down";
}

/** Tells the chips that the titles map changed. */
export const targetsChanged = StateEffect.define<null>();

const CODE_NODES = new Set(["InlineCode", "FencedCode", "CodeBlock", "CodeText", "CodeMark", "CodeInfo"]);

function inCode(state: EditorState, pos: number): boolean {
  for (let node: ReturnType<ReturnType<typeof syntaxTree>["resolveInner"]> | null = syntaxTree(state).resolveInner(pos, 1); node; node = node.parent) {
    if (CODE_NODES.has(node.name)) return true;
  }
  return false;
}

/** Mentions in the lines from `from` to `to`. */
export function mentionsIn(state: EditorState, from: number, to: number): Mention[] {
  const found: Mention[] = [];
  const start = state.doc.lineAt(from).from;
  const text = state.doc.sliceString(start, state.doc.lineAt(to).to);
  const pattern = /@\[([^[\]\r\n]*)\]/g;
  for (let match = pattern.exec(text); match; match = pattern.exec(text)) {
    const at = start + match.index;
    let slashes = 0;
    while (match.index - 1 - slashes >= 0 && text[match.index - 1 - slashes] === "\\") slashes++;
    const before = match.index === 0 ? "" : text.slice(Math.max(0, match.index - 2), match.index);
    const previous = /[\uDC00-\uDFFF]$/.test(before) ? before : before.slice(-1);
    const parsed = parseMentionInside(match[1] ?? "");
    if (slashes % 2 === 1 || isWordCharacter(previous) || !parsed) {
      pattern.lastIndex = match.index + 2;
      continue;
    }
    if (inCode(state, at) || inCode(state, at + match[0].length - 1)) continue;
    found.push({ from: at, to: at + match[0].length, ...parsed });
  }
  return found;
}

class ChipWidget extends WidgetType {
  constructor(readonly mention: Mention, readonly text: string, readonly state: string, readonly tooltip: string | null, readonly label: string) {
    super();
  }
  override eq(other: ChipWidget) {
    return other.text === this.text && other.state === this.state && other.mention.target === this.mention.target &&
      other.mention.heading === this.mention.heading && other.mention.blockId === this.mention.blockId;
  }
  toDOM() {
    const link = this.state === "live" || this.state === "trashed";
    const chip = document.createElement(link ? "a" : "span");
    chip.className = "note-mention";
    chip.dataset.state = this.state;
    chip.dataset.noteId = this.mention.target;
    if (this.mention.heading) chip.dataset.heading = this.mention.heading;
    if (this.mention.blockId) chip.dataset.blockId = this.mention.blockId;
    if (link) chip.setAttribute("href", "#");
    chip.setAttribute("aria-label", this.label);
    if (this.tooltip) chip.title = this.tooltip;
    chip.textContent = `@${this.text}`;
    return chip;
  }
  override ignoreEvent() {
    return false;
  }
}

function chips(view: EditorView, titles: () => TitlesMap): DecorationSet {
  const builder = new RangeSetBuilder<Decoration>();
  const selection = view.state.selection.ranges;
  for (const { from, to } of view.visibleRanges) {
    for (const mention of mentionsIn(view.state, from, to)) {
      if (selection.some((range) => range.from <= mention.to && range.to >= mention.from)) {
        builder.add(mention.from, mention.to, Decoration.mark({ class: "note-mention-source" }));
        continue;
      }
      const shown = mentionDisplay(mention, titles().get(mention.target));
      builder.add(mention.from, mention.to, Decoration.replace({
        widget: new ChipWidget(mention, shown.text, shown.state, shown.tooltip, shown.label),
      }));
    }
  }
  return builder.finish();
}

export function requestOf(mention: Pick<Mention, "target" | "heading" | "blockId">, trashed: boolean, options: Pick<OpenLinkRequest, "newTab" | "split"> = {}): OpenLinkRequest {
  return {
    noteId: mention.target,
    heading: mention.blockId ? `^${mention.blockId}` : mention.heading,
    ...(mention.blockId ? { blockId: mention.blockId } : {}),
    ...(trashed ? { trashed: true } : {}),
    ...options,
  };
}

/** The open-link request a pointer click asks for: Ctrl or Cmd a new tab, with Alt a split (below with Shift). */
export function clickOptions(event: MouseEvent): Pick<OpenLinkRequest, "newTab" | "split"> {
  const mod = event.ctrlKey || event.metaKey;
  if (!mod) return {};
  return event.altKey ? { newTab: true, split: event.shiftKey ? "down" : "right" } : { newTab: true };
}

/** The mention at the cursor, if any. */
export function mentionAtCursor(state: EditorState): Mention | undefined {
  const head = state.selection.main.head;
  return mentionsIn(state, head, head).find((mention) => mention.from <= head && head <= mention.to);
}

export function mentionChips(titles: () => TitlesMap, follow: (request: OpenLinkRequest) => void): Extension {
  const plugin = ViewPlugin.fromClass(
    class {
      decorations: DecorationSet;
      constructor(view: EditorView) {
        this.decorations = chips(view, titles);
      }
      update(update: ViewUpdate) {
        const changedTargets = update.transactions.some((tr) => tr.effects.some((effect) => effect.is(targetsChanged)));
        if (update.docChanged || update.viewportChanged || update.selectionSet || changedTargets) this.decorations = chips(update.view, titles);
      }
    },
    { decorations: (value) => value.decorations },
  );
  // On press, not click: a press moves the selection onto the mention, which
  // would show its source in place of the chip before a click arrives.
  const clicks = EditorView.domEventHandlers({
    mousedown: (event) => {
      const chip = (event.target as HTMLElement | null)?.closest?.(".note-mention") as HTMLElement | null;
      if (!chip || event.button !== 0) return false;
      event.preventDefault();
      const state = chip.dataset.state;
      if (state !== "live" && state !== "trashed") return true;
      follow(requestOf(
        { target: chip.dataset.noteId!, heading: chip.dataset.heading ?? null, blockId: chip.dataset.blockId ?? null },
        state === "trashed",
        clickOptions(event),
      ));
      return true;
    },
  });
  return [plugin, clicks];
}
