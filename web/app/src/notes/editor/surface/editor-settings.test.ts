import { describe, expect, it } from "vitest";
import { DEFAULT_EDITOR_SETTINGS, readEditorSettings } from "./editor-settings";

describe("note editor settings", () => {
  it.each([
    { name: "no notes group", notes: undefined, changes: {} },
    { name: "an editor group that is not an object", notes: { editor: "wide" }, changes: {} },
    { name: "nested members", notes: { editor: { autoPair: { quotes: false }, showLineNumbers: true } }, changes: { autoPair: { ...DEFAULT_EDITOR_SETTINGS.autoPair, quotes: false }, showLineNumbers: true } },
    { name: "a tab size above 8", notes: { editor: { indent: { tabSize: 12 } } }, changes: { indent: { ...DEFAULT_EDITOR_SETTINGS.indent, tabSize: 8 } } },
    { name: "a tab size below 1", notes: { editor: { indent: { tabSize: 0 } } }, changes: { indent: { ...DEFAULT_EDITOR_SETTINGS.indent, tabSize: 1 } } },
    { name: "a fractional tab size", notes: { editor: { indent: { tabSize: 2.5 } } }, changes: {} },
    { name: "a flag that is not a boolean", notes: { editor: { spellcheck: "no" } }, changes: {} },
  ])("reads $name", ({ notes, changes }) => {
    expect(readEditorSettings(notes)).toEqual({ ...DEFAULT_EDITOR_SETTINGS, ...changes });
  });
});
