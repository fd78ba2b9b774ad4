import { markdown } from "@codemirror/lang-markdown";
import { syntaxTree, syntaxTreeAvailable } from "@codemirror/language";
import { EditorState } from "@codemirror/state";
import { EditorView } from "@codemirror/view";
import { afterEach, describe, expect, it, vi } from "vitest";
import { wholeNoteParse } from "./whole-note-parse";

afterEach(() => vi.useRealTimers());

/** Lines with no blank line between them: the shape whose unfinished tree cannot be reused. */
const longNote = (lines: number) =>
  Array.from({ length: lines }, (_, index) => (index % 20 === 0 ? `## Section ${index}` : `Line ${index}: some *text* here`)).join("\n");

function open(doc: string) {
  const parent = document.createElement("div");
  document.body.append(parent);
  return new EditorView({ parent, state: EditorState.create({ doc, extensions: [markdown(), wholeNoteParse] }) });
}

/** Lets timers and idle time pass until the tree covers the note, or a minute has passed. */
async function idleUntilParsed(view: EditorView) {
  for (let waited = 0; waited < 60_000 && !syntaxTreeAvailable(view.state, view.state.doc.length); waited += 50) await vi.advanceTimersByTimeAsync(50);
  expect(syntaxTreeAvailable(view.state, view.state.doc.length)).toBe(true);
}

describe("parsing the whole note while idle", () => {
  it("finishes the tree of a long note, and again after an edit once typing pauses", async () => {
    vi.useFakeTimers();
    const view = open(longNote(12_000));
    expect(view.state.doc.length).toBeGreaterThan(300_000);
    expect(syntaxTreeAvailable(view.state, view.state.doc.length)).toBe(false);
    await idleUntilParsed(view);
    expect(syntaxTree(view.state).length).toBe(view.state.doc.length);

    view.dispatch({ changes: { from: 30, insert: "typed" } });
    view.dispatch({ changes: { from: view.state.doc.length, insert: "\nend" } });
    await idleUntilParsed(view);
    expect(syntaxTree(view.state).length).toBe(view.state.doc.length);
    view.destroy();
  });
});
