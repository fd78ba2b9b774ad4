import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { rememberNote } from "../note-caches/recent-notes";
import { holdNote } from "./note-saves";
import { UNSAVED_PREFIX } from "./unsaved-copy";
import { testNote } from "./test-notes";

beforeEach(() => {
  vi.useFakeTimers();
  // Every request stays unanswered: the test reads the first patch the page sends.
  vi.stubGlobal("fetch", vi.fn(() => new Promise<Response>(() => {})));
});
afterEach(() => {
  vi.unstubAllGlobals();
  vi.useRealTimers();
  localStorage.clear();
});

async function firstPatchVersion(): Promise<number> {
  await vi.advanceTimersByTimeAsync(600);
  const call = vi.mocked(fetch).mock.calls.find(([, init]) => init?.method === "PATCH");
  if (!call) throw new Error("no patch was sent");
  return JSON.parse(String(call[1]!.body)).version;
}

describe("a note opened with a local copy of unsaved edits", () => {
  // The copy was made at version 1 with the body "shared\n" as last saved; the server is at version 2.
  it.each([
    { case: "another device changed the body: the patch names the copy's version and is refused, to be merged", serverBody: "shared, changed elsewhere\n", version: 1 },
    { case: "only the title changed elsewhere: the patch names the server's version", serverBody: "shared\n", version: 2 },
  ])("$case", async ({ serverBody, version }) => {
    const id = `note-${version}`;
    localStorage.setItem(UNSAVED_PREFIX + id, JSON.stringify({
      version: 1, fields: { body: "shared\nmine\n" }, base: { body: "shared\n" },
    }));
    // The page reads the note before it opens it, which puts it in the recent-notes cache.
    const note = testNote({ id, version: 2, body: serverBody, title: "Renamed elsewhere" });
    rememberNote(note);
    const { handle, restored } = holdNote(note, null);
    expect(restored?.fields).toEqual({ body: "shared\nmine\n" });
    expect(await firstPatchVersion()).toBe(version);
    void handle.release();
  });
});
