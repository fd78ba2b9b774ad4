import { markdown, markdownLanguage } from "@codemirror/lang-markdown";
import { ensureSyntaxTree } from "@codemirror/language";
import { EditorSelection, EditorState } from "@codemirror/state";
import { EditorView } from "@codemirror/view";
import { afterEach, describe, expect, it } from "vitest";
import { livePreview, setLivePreview } from "./live-preview";

let view: EditorView | undefined;
afterEach(() => view?.destroy());

function shown(text: string, cursorLine: number, on = true): string[] {
  view = new EditorView({ parent: document.body, state: EditorState.create({ doc: text, extensions: [markdown({ base: markdownLanguage }), livePreview] }) });
  ensureSyntaxTree(view.state, view.state.doc.length, 1000);
  view.dispatch({ selection: EditorSelection.cursor(view.state.doc.line(cursorLine).from), effects: setLivePreview.of(on) });
  return [...view.contentDOM.querySelectorAll(".cm-line")].map((line) => line.textContent ?? "");
}

describe("live preview", () => {
  const text = "# Title\nSome **bold** and ~~old~~ `code`\n[site](https://example.org) end";
  it("hides marks on lines away from the cursor", () => {
    expect(shown(text, 1)).toEqual(["# Title", "Some bold and old code", "site end"]);
  });
  it("shows the source of the line the cursor is on", () => {
    expect(shown(text, 2)).toEqual(["Title", "Some **bold** and ~~old~~ `code`", "site end"]);
  });
  it("shows everything as source when off", () => {
    expect(shown(text, 1, false)).toEqual(text.split("\n"));
  });
});
