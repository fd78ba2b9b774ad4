import { createRoot, createSignal } from "solid-js";
import { expect, it } from "vitest";
import { createLocalOverride } from "./local-override";

it("shows a local write until the source brings the server's value", () => {
  createRoot((dispose) => {
    const [server, setServer] = createSignal({ done: false });
    const [shown, setShown] = createLocalOverride(server);
    expect(shown()).toEqual({ done: false });
    setShown({ done: true });
    expect(shown()).toEqual({ done: true });
    setServer({ done: false });
    expect(shown()).toEqual({ done: false });
    dispose();
  });
});
