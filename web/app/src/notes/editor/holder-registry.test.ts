import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { Note } from "../note-caches/recent-notes";
import { type AcquireOptions, type EditorAdapter, HolderRegistry } from "./holder-registry";
import type { NoteFields, SaveOutcome } from "./saved-fields";
import { applyChanges } from "./text-change";
import { testNote } from "./test-notes";
import { UNSAVED_PREFIX, UnsavedCopies } from "./unsaved-copy";

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

const BASE = "one\n\ntwo\n\nthree\n";

function server(initial: Note) {
  let stored = initial;
  const sent: { fields: NoteFields; version: number }[] = [];
  const send = vi.fn(async (fields: NoteFields, version: number): Promise<SaveOutcome> => {
    sent.push({ fields, version });
    if (version !== stored.version) return { kind: "version_conflict", currentVersion: stored.version };
    stored = { ...stored, ...fields, version: stored.version + 1 };
    return { kind: "saved", note: stored };
  });
  return {
    sent,
    current: () => stored,
    writeElsewhere: (body: string) => (stored = { ...stored, body, version: stored.version + 1 }),
    options: (changes: Partial<AcquireOptions> = {}): AcquireOptions => ({
      baseVersion: initial.version,
      lastSaved: { title: initial.title, body: initial.body, tags: initial.tags, aliases: initial.aliases },
      send,
      cachedVersion: () => undefined,
      knownBodyWrite: () => undefined,
      fetchLatest: async () => stored,
      ...changes,
    }),
  };
}

function editor(text: string) {
  const state = { text };
  const adapter: EditorAdapter = {
    text: () => state.text,
    composing: () => false,
    applyChanges: (changes) => (state.text = applyChanges(state.text, changes)),
  };
  return { state, adapter };
}

describe("holder registry", () => {
  it("shares one instance between handles and forgets it after the last release once saved", async () => {
    const api = server(testNote({ body: BASE }));
    const registry = new HolderRegistry();
    const first = registry.acquire("note-1", api.options());
    const second = registry.acquire("NOTE-1", api.options());
    expect(first.autosave).toBe(second.autosave);
    expect(registry.handleCount("note-1")).toBe(2);
    first.autosave.edit({ body: "changed\n" });
    await first.release();
    expect(api.sent).toHaveLength(0);
    const released = second.release();
    await vi.advanceTimersByTimeAsync(0);
    await released;
    expect(api.current().body).toBe("changed\n");
    expect(registry.hasInstance("note-1")).toBe(false);
  });

  it("keeps a closed instance that could not save, and reopens it for the next editor", async () => {
    const api = server(testNote({ body: BASE }));
    const send = vi.fn(async (): Promise<SaveOutcome> => ({ kind: "retry", message: "Could not reach the server." }));
    const registry = new HolderRegistry();
    const handle = registry.acquire("note-1", api.options({ send }));
    handle.autosave.edit({ body: "unsent\n" });
    await handle.release();
    expect(registry.hasInstance("note-1")).toBe(true);
    const again = registry.acquire("note-1", api.options());
    expect(again.autosave).toBe(handle.autosave);
    expect(again.autosave.isClosed()).toBe(false);
    expect(again.autosave.snapshot().unsaved).toEqual({ body: "unsent\n" });
  });

  it("removes exactly the released handle's listeners", async () => {
    const api = server(testNote({ body: BASE }));
    const registry = new HolderRegistry();
    const first = registry.acquire("note-1", api.options());
    const second = registry.acquire("note-1", api.options());
    const heard: string[] = [];
    first.onSaved(() => heard.push("first"));
    second.onSaved(() => heard.push("second"));
    await first.release();
    second.autosave.edit({ title: "New" });
    await vi.advanceTimersByTimeAsync(600);
    expect(heard).toEqual(["second"]);
  });

  it("merges a body written elsewhere on disjoint lines into the editor and saves the result", async () => {
    const api = server(testNote({ body: BASE }));
    const registry = new HolderRegistry();
    const handle = registry.acquire("note-1", api.options());
    const local = editor(BASE.replace("three", "THREE"));
    handle.attachEditor(local.adapter);
    handle.autosave.edit({ body: local.state.text });
    api.writeElsewhere(BASE.replace("one", "ONE"));
    await vi.advanceTimersByTimeAsync(600);
    await vi.advanceTimersByTimeAsync(600);
    const merged = "ONE\n\ntwo\n\nTHREE\n";
    expect(local.state.text).toBe(merged);
    expect(api.current().body).toBe(merged);
    expect(handle.autosave.snapshot().status).toBe("saved");
  });

  it("waits for a composition to end before applying a merge", async () => {
    const api = server(testNote({ body: BASE }));
    const registry = new HolderRegistry();
    const handle = registry.acquire("note-1", api.options());
    const local = editor(BASE.replace("three", "THREE"));
    handle.attachEditor(local.adapter);
    handle.autosave.edit({ body: local.state.text });
    handle.autosave.setComposing(true);
    api.writeElsewhere(BASE.replace("one", "ONE"));
    handle.receive(api.current());
    await vi.advanceTimersByTimeAsync(5000);
    expect(local.state.text).toBe(BASE.replace("three", "THREE"));
    expect(api.sent).toHaveLength(0);
    handle.autosave.setComposing(false);
    await vi.advanceTimersByTimeAsync(600);
    expect(local.state.text).toBe("ONE\n\ntwo\n\nTHREE\n");
    expect(api.current().body).toBe("ONE\n\ntwo\n\nTHREE\n");
  });

  it("holds the conflict with the newer note when both change the same line", async () => {
    const api = server(testNote({ body: BASE }));
    const registry = new HolderRegistry();
    const handle = registry.acquire("note-1", api.options());
    const local = editor(BASE.replace("two", "mine"));
    handle.attachEditor(local.adapter);
    handle.autosave.edit({ body: local.state.text });
    api.writeElsewhere(BASE.replace("two", "theirs"));
    await vi.advanceTimersByTimeAsync(600);
    await vi.advanceTimersByTimeAsync(5000);
    expect(handle.autosave.snapshot()).toMatchObject({ status: "conflict", conflictVersion: 2, unsaved: { body: local.state.text } });
    expect(handle.autosave.heldNote()?.body).toContain("theirs");
    expect(api.sent).toHaveLength(1);
    expect(local.state.text).toContain("mine");
  });

  it.each([
    { name: "a title changed on both sides holds the conflict", mine: "Mine", theirs: "Theirs", status: "conflict" },
    { name: "a title changed only elsewhere is taken in", mine: undefined, theirs: "Theirs", status: "saved" },
    { name: "the same new title on both sides is no conflict", mine: "Same", theirs: "Same", status: "dirty" },
  ])("$name", async ({ mine, theirs, status }) => {
    const api = server(testNote({ body: BASE }));
    const registry = new HolderRegistry();
    const handle = registry.acquire("note-1", api.options());
    handle.autosave.setComposing(true);
    if (mine !== undefined) handle.autosave.edit({ title: mine });
    handle.receive({ ...api.current(), title: theirs, version: 2 });
    handle.autosave.setComposing(false);
    await vi.advanceTimersByTimeAsync(0);
    expect(handle.autosave.snapshot()).toMatchObject({ status, lastSaved: { title: theirs } });
  });

  it("holds the conflict without a note when every latest-version fetch fails", async () => {
    const api = server(testNote({ body: BASE }));
    const fetchLatest = vi.fn(async (): Promise<Note> => { throw new Error("offline"); });
    const registry = new HolderRegistry();
    const handle = registry.acquire("note-1", api.options({ fetchLatest }));
    handle.autosave.edit({ body: "mine\n" });
    api.writeElsewhere("theirs\n");
    await vi.advanceTimersByTimeAsync(600);
    expect(handle.autosave.snapshot().status).toBe("merging");
    await vi.advanceTimersByTimeAsync(999);
    expect(fetchLatest).toHaveBeenCalledTimes(1);
    await vi.advanceTimersByTimeAsync(1);
    expect(fetchLatest).toHaveBeenCalledTimes(2);
    await vi.advanceTimersByTimeAsync(3000);
    expect(fetchLatest).toHaveBeenCalledTimes(3);
    expect(handle.autosave.snapshot()).toMatchObject({ status: "conflict", conflictVersion: 2 });
    expect(handle.autosave.heldNote()).toBeUndefined();
  });

  it("replaces text in an editor first, then in the unsaved body, then on the server", async () => {
    const api = server(testNote({ body: BASE }));
    const replaceOnServer = vi.fn(async () => true);
    const registry = new HolderRegistry({ replaceOnServer });
    const handle = registry.acquire("note-1", api.options());
    handle.onTextReplaceRequest((oldText) => oldText === "in-editor");
    expect(await registry.replaceText("note-1", "in-editor", "done")).toBe(true);
    handle.autosave.edit({ body: "![uploading](x)\n" });
    expect(await registry.replaceText("note-1", "![uploading](x)", "![image](file)")).toBe(true);
    expect(handle.autosave.snapshot().unsaved.body).toBe("![image](file)\n");
    expect(await registry.replaceText("note-1", "absent", "x")).toBe(false);
    expect(await registry.replaceText("note-2", "a", "b")).toBe(true);
    expect(replaceOnServer).toHaveBeenCalledWith("note-2", "a", "b");
  });
});

describe("typing in a long note", () => {
  it("reads the body only to write the local copy and to send the patch", async () => {
    const api = server(testNote({ body: BASE }));
    const items = new Map<string, string>();
    const copies = new UnsavedCopies(() => ({
      getItem: (key) => items.get(key) ?? null,
      setItem: (key, value) => void items.set(key, value),
      removeItem: (key) => void items.delete(key),
    }), "this-page");
    const registry = new HolderRegistry({ onSnapshot: (noteId, snapshot) => copies.onSnapshot(noteId, snapshot) });
    const handle = registry.acquire("note-1", api.options());
    let text = BASE;
    let reads = 0;
    const read = () => {
      reads++;
      return text;
    };
    for (let index = 0; index < 10; index++) {
      text += "x";
      handle.autosave.editBody(read);
      await vi.advanceTimersByTimeAsync(30);
    }
    expect(reads).toBe(0);
    await vi.advanceTimersByTimeAsync(100);
    expect(reads).toBe(1);
    expect(JSON.parse(items.get(`${UNSAVED_PREFIX}note-1`)!)).toMatchObject({ version: 1, fields: { body: text }, base: { body: BASE } });
    await vi.advanceTimersByTimeAsync(600);
    expect(reads).toBe(2);
    expect(api.current().body).toBe(text);
    expect(items.size).toBe(0);
  });
});
