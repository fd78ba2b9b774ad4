/**
 * The `notes.editor` group of the account settings, with its defaults. It is
 * kept nested as its names read: `autoPair.brackets` is
 * `notes.editor.autoPair.brackets`.
 */
export interface NoteEditorSettings {
  autoPair: { brackets: boolean; quotes: boolean; markdown: boolean };
  indent: { useTabs: boolean; tabSize: number; guides: boolean };
  fold: { headings: boolean; lists: boolean };
  smartLists: boolean;
  livePreview: boolean;
  readableLineLength: boolean;
  lineWrapping: boolean;
  showLineNumbers: boolean;
  highlightActiveLine: boolean;
  spellcheck: boolean;
}

export const DEFAULT_EDITOR_SETTINGS: NoteEditorSettings = {
  autoPair: { brackets: true, quotes: true, markdown: true },
  indent: { useTabs: true, tabSize: 4, guides: true },
  fold: { headings: true, lists: true },
  smartLists: true,
  livePreview: true,
  readableLineLength: true,
  lineWrapping: true,
  showLineNumbers: false,
  highlightActiveLine: false,
  spellcheck: true,
};

const flag = (value: unknown, fallback: boolean) => (typeof value === "boolean" ? value : fallback);
const group = (value: unknown): Record<string, unknown> => (typeof value === "object" && value !== null ? (value as Record<string, unknown>) : {});

/** The editor settings from the account's `notes` group; missing or malformed members take their defaults. */
export function readEditorSettings(notes: unknown): NoteEditorSettings {
  const editor = group(group(notes).editor);
  const d = DEFAULT_EDITOR_SETTINGS;
  const autoPair = group(editor.autoPair);
  const indent = group(editor.indent);
  const fold = group(editor.fold);
  const tabSize = typeof indent.tabSize === "number" && Number.isInteger(indent.tabSize) ? Math.min(8, Math.max(1, indent.tabSize)) : d.indent.tabSize;
  return {
    autoPair: {
      brackets: flag(autoPair.brackets, d.autoPair.brackets),
      quotes: flag(autoPair.quotes, d.autoPair.quotes),
      markdown: flag(autoPair.markdown, d.autoPair.markdown),
    },
    indent: { useTabs: flag(indent.useTabs, d.indent.useTabs), tabSize, guides: flag(indent.guides, d.indent.guides) },
    fold: { headings: flag(fold.headings, d.fold.headings), lists: flag(fold.lists, d.fold.lists) },
    smartLists: flag(editor.smartLists, d.smartLists),
    livePreview: flag(editor.livePreview, d.livePreview),
    readableLineLength: flag(editor.readableLineLength, d.readableLineLength),
    lineWrapping: flag(editor.lineWrapping, d.lineWrapping),
    showLineNumbers: flag(editor.showLineNumbers, d.showLineNumbers),
    highlightActiveLine: flag(editor.highlightActiveLine, d.highlightActiveLine),
    spellcheck: flag(editor.spellcheck, d.spellcheck),
  };
}
