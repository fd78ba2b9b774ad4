import { EditorSelection } from "@codemirror/state";
import { afterEach, describe, expect, it } from "vitest";
import { DEFAULT_EDITOR_SETTINGS } from "./editor-settings";
import { NOTE_SURFACE_COMMANDS } from "./note-editor-commands";
import { createNoteSurface, type NoteSurface } from "./note-surface";

let surface: NoteSurface | undefined;
afterEach(() => surface?.destroy());

function typeLines(start: string, lines: string[]): string {
  surface = createNoteSurface({
    parent: document.body, text: start, settings: DEFAULT_EDITOR_SETTINGS, label: "Note body",
    onUserChange: () => undefined, onComposingChange: () => undefined,
  });
  const view = surface.view;
  view.focus = () => undefined; // happy-dom cannot move a DOM selection inside an update
  view.dispatch({ selection: EditorSelection.cursor(view.state.doc.length) });
  const enter = NOTE_SURFACE_COMMANDS.find((command) => command.id === "notes.list.continue")!;
  for (const line of lines) {
    enter.run({ context: { view, settings: () => DEFAULT_EDITOR_SETTINGS }, source: "key" });
    view.dispatch(view.state.replaceSelection(line));
  }
  return view.state.doc.toString();
}

describe("smart lists", () => {
  it.each([
    ["a bullet list", "- one", ["two", "three", "four"], "- one\n- two\n- three\n- four"],
    ["a numbered list", "1. one", ["two", "three"], "1. one\n2. two\n3. three"],
    ["a nested item keeps its depth", "- one\n\t- inner", ["two", "three"], "- one\n\t- inner\n\t- two\n\t- three"],
    ["a task list", "- [ ] one", ["two", "three"], "- [ ] one\n- [ ] two\n- [ ] three"],
  ])("Enter continues %s at the same depth", (_name, start, lines, expected) => {
    expect(typeLines(start, lines)).toBe(expected);
  });
});
