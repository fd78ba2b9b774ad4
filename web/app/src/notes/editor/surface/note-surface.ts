/**
 * The note body's editing surface on CodeMirror: Markdown, history, search,
 * folding and the `notes.editor` settings that concern the surface. Keys go
 * through the command registry (the region's `edit` runs the text-editing
 * commands here), so the surface installs no key bindings of its own. Later
 * features extend it through `extensions`.
 */
import { closeBrackets } from "@codemirror/autocomplete";
import { history } from "@codemirror/commands";
import { markdown, markdownLanguage } from "@codemirror/lang-markdown";
import { codeFolding, foldGutter, foldService, indentUnit, syntaxHighlighting, defaultHighlightStyle } from "@codemirror/language";
import { highlightSelectionMatches, search } from "@codemirror/search";
import { Compartment, EditorState, type Extension, Transaction } from "@codemirror/state";
import { drawSelection, EditorView, highlightActiveLine, highlightActiveLineGutter, lineNumbers, placeholder } from "@codemirror/view";
import type { EditorAdapter } from "../holder-registry";
import type { TextChange } from "../text-change";
import type { NoteEditorSettings } from "./editor-settings";
import { wholeNoteParse } from "./whole-note-parse";

export interface NoteSurfaceOptions {
  parent: HTMLElement;
  text: string;
  settings: NoteEditorSettings;
  label: string;
  /**
   * Told of every change the user makes (not of applied merges). The text is
   * not passed: copying a long note on every keystroke is what this avoids;
   * read it through the adapter when it is needed.
   */
  onUserChange: () => void;
  onComposingChange: (composing: boolean) => void;
  /** Further extensions of later features (links, live preview, completion). */
  extensions?: Extension[];
}

export interface NoteSurface {
  readonly view: EditorView;
  readonly adapter: EditorAdapter;
  applySettings(settings: NoteEditorSettings): void;
  /** Replaces the whole text, outside the undo history (loading the latest version). */
  replaceAll(text: string): void;
  /** Replaces the first occurrence of `oldText`; false when absent. */
  replaceFirst(oldText: string, newText: string): boolean;
  destroy(): void;
}

/** Folds a run of lines that are indented deeper than the line before them. */
const indentationFolding = foldService.of((state, lineStart) => {
  const line = state.doc.lineAt(lineStart);
  const indent = (text: string) => /^\s*/.exec(text)![0].replace(/\t/g, "    ").length;
  if (!line.text.trim()) return null;
  const own = indent(line.text);
  let end = line.number;
  for (let next = line.number + 1; next <= state.doc.lines; next++) {
    const text = state.doc.line(next).text;
    if (text.trim() && indent(text) <= own) break;
    if (text.trim()) end = next;
  }
  return end > line.number ? { from: line.to, to: state.doc.line(end).to } : null;
});

function settingsExtensions(settings: NoteEditorSettings): Extension[] {
  const pairs = [
    ...(settings.autoPair.brackets ? ["(", "[", "{"] : []),
    ...(settings.autoPair.quotes ? ['"', "'"] : []),
    ...(settings.autoPair.markdown ? ["`", "*", "_", "~"] : []),
  ];
  const folding = settings.fold.headings || settings.fold.lists;
  return [
    pairs.length > 0 ? [closeBrackets(), EditorState.languageData.of(() => [{ closeBrackets: { brackets: pairs } }])] : [],
    EditorState.tabSize.of(settings.indent.tabSize),
    indentUnit.of(settings.indent.useTabs ? "\t" : " ".repeat(settings.indent.tabSize)),
    settings.lineWrapping ? EditorView.lineWrapping : [],
    settings.showLineNumbers ? [lineNumbers(), highlightActiveLineGutter()] : [],
    settings.highlightActiveLine ? highlightActiveLine() : [],
    folding ? [codeFolding(), foldGutter()] : [],
    settings.fold.lists ? indentationFolding : [],
    EditorView.contentAttributes.of({ spellcheck: settings.spellcheck ? "true" : "false" }),
    EditorView.editorAttributes.of({ class: settings.readableLineLength ? "note-surface-readable" : "" }),
  ];
}

const APPLIED = { annotations: [Transaction.addToHistory.of(false), Transaction.remote.of(true)] };

export function createNoteSurface(options: NoteSurfaceOptions): NoteSurface {
  const configured = new Compartment();
  let composing = false;
  const setComposing = (value: boolean) => {
    if (composing === value) return;
    composing = value;
    options.onComposingChange(value);
  };
  const view = new EditorView({
    parent: options.parent,
    state: EditorState.create({
      doc: options.text,
      extensions: [
        markdown({ base: markdownLanguage, addKeymap: false }),
        wholeNoteParse,
        syntaxHighlighting(defaultHighlightStyle, { fallback: true }),
        history(),
        drawSelection(),
        search({ top: true }),
        highlightSelectionMatches(),
        placeholder("Start writing…"),
        EditorView.contentAttributes.of({ "aria-label": options.label, "aria-multiline": "true" }),
        configured.of(settingsExtensions(options.settings)),
        EditorView.domEventHandlers({
          compositionstart: () => setComposing(true),
          compositionend: () => {
            // The composed text lands in the same task; report it before the save timer restarts.
            queueMicrotask(() => setComposing(false));
          },
        }),
        EditorView.updateListener.of((update) => {
          if (!update.docChanged) return;
          const byUser = update.transactions.some((transaction) => transaction.docChanged && !transaction.annotation(Transaction.remote));
          if (byUser) options.onUserChange();
        }),
        ...(options.extensions ?? []),
      ],
    }),
  });

  const adapter: EditorAdapter = {
    text: () => view.state.doc.toString(),
    composing: () => composing || view.composing,
    applyChanges: (changes: readonly TextChange[]) => view.dispatch({ changes: [...changes], ...APPLIED }),
  };

  return {
    view,
    adapter,
    applySettings: (settings) => view.dispatch({ effects: configured.reconfigure(settingsExtensions(settings)) }),
    replaceAll: (text) => view.dispatch({ changes: { from: 0, to: view.state.doc.length, insert: text }, ...APPLIED }),
    replaceFirst: (oldText, newText) => {
      const at = view.state.doc.toString().indexOf(oldText);
      if (at < 0) return false;
      view.dispatch({ changes: { from: at, to: at + oldText.length, insert: newText } });
      return true;
    },
    destroy: () => view.destroy(),
  };
}
