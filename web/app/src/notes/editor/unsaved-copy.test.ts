import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { AutosaveSnapshot } from "./autosave-instance";
import { type CopyStorage, UNSAVED_PREFIX, UnsavedCopies } from "./unsaved-copy";
import { testNote } from "./test-notes";

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

function memoryStorage(refuse: (value: string) => boolean = () => false) {
  const items = new Map<string, string>();
  const storage: CopyStorage = {
    getItem: (key) => items.get(key) ?? null,
    setItem: (key, value) => {
      if (refuse(value)) throw new DOMException("full", "QuotaExceededError");
      items.set(key, value);
    },
    removeItem: (key) => void items.delete(key),
  };
  return { items, storage };
}

const snapshot = (changes: Partial<AutosaveSnapshot>): AutosaveSnapshot => ({
  status: "dirty",
  error: undefined,
  retrying: false,
  problems: {},
  baseVersion: 3,
  unsaved: {},
  lastSaved: { title: "Title", body: "old\n", tags: [], aliases: [] },
  conflictVersion: undefined,
  ...changes,
});

const KEY = `${UNSAVED_PREFIX}note-1`;
const THIS_PAGE = "page-a";

describe("the local unsaved copy", () => {
  it("is written 400 ms after the first unsaved change, with later changes riding along", async () => {
    const { items, storage } = memoryStorage();
    const copies = new UnsavedCopies(() => storage, THIS_PAGE);
    copies.onSnapshot("note-1", snapshot({ unsaved: { body: "a" } }));
    await vi.advanceTimersByTimeAsync(300);
    copies.onSnapshot("note-1", snapshot({ unsaved: { body: "ab" } }));
    await vi.advanceTimersByTimeAsync(99);
    expect(items.has(KEY)).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    expect(JSON.parse(items.get(KEY)!)).toEqual({ page: THIS_PAGE, version: 3, fields: { body: "ab" }, base: { body: "old\n" } });
  });

  it("is removed once everything is saved, and a write still waiting is forgotten", async () => {
    const { items, storage } = memoryStorage();
    const copies = new UnsavedCopies(() => storage, THIS_PAGE);
    copies.onSnapshot("note-1", snapshot({ unsaved: { body: "a" } }));
    copies.writeAll();
    copies.onSnapshot("note-1", snapshot({ unsaved: { body: "ab" } }));
    copies.onSnapshot("note-1", snapshot({ status: "saving", unsaved: {} }));
    expect(items.has(KEY)).toBe(true);
    copies.onSnapshot("note-1", snapshot({ status: "saved", unsaved: {} }));
    await vi.advanceTimersByTimeAsync(1000);
    expect(items.has(KEY)).toBe(false);
  });

  it("drops only the base part when storage refuses the whole copy", () => {
    const { items, storage } = memoryStorage((value) => value.includes('"base"'));
    const copies = new UnsavedCopies(() => storage, THIS_PAGE);
    copies.onSnapshot("note-1", snapshot({ unsaved: { title: "New" } }));
    copies.writeAll();
    expect(JSON.parse(items.get(KEY)!)).toEqual({ page: THIS_PAGE, version: 3, fields: { title: "New" } });
  });

  it.each([
    {
      name: "restores differing fields from an older version with the copy's base as last saved",
      stored: { version: 3, fields: { body: "mine\n", title: "Title" }, base: { body: "old\n" } },
      restored: { version: 3, fields: { body: "mine\n" }, lastSaved: { body: "old\n", title: "Title" } },
    },
    {
      name: "takes the server note as last saved when the versions match",
      stored: { version: 5, fields: { tags: ["a"] }, base: { tags: ["b"] } },
      restored: { version: 5, fields: { tags: ["a"] }, lastSaved: { tags: [] } },
    },
    {
      name: "ignores fields of the wrong type",
      stored: { version: 3, fields: { body: 12, tags: ["x", 1], aliases: ["y"] } },
      restored: { version: 3, fields: { aliases: ["y"] } },
    },
  ])("$name", ({ stored, restored }) => {
    const { items, storage } = memoryStorage();
    items.set(KEY, JSON.stringify(stored));
    const result = new UnsavedCopies(() => storage, THIS_PAGE).restore(testNote({ version: 5, body: "server\n" }));
    expect(result).toMatchObject(restored);
    expect(Object.keys(result!.fields)).toEqual(Object.keys(restored.fields));
  });

  it.each([
    { name: "holds only what the server has", stored: { version: 3, fields: { body: "server\n" } }, removed: true },
    { name: "has no numeric version", stored: { version: "3", fields: { body: "x" } }, removed: false },
    { name: "is not JSON", stored: "{", removed: false },
  ])("restores nothing from a copy that $name", ({ stored, removed }) => {
    const { items, storage } = memoryStorage();
    items.set(KEY, typeof stored === "string" ? stored : JSON.stringify(stored));
    expect(new UnsavedCopies(() => storage, THIS_PAGE).restore(testNote({ version: 5, body: "server\n" }))).toBeNull();
    expect(items.has(KEY)).toBe(!removed);
  });

  describe("written by another page", () => {
    const other = { page: "page-b", version: 3, fields: { body: "typed in the other tab\n" }, base: { body: "old\n" } };

    it.each([
      { name: "is that page's work while it is open: nothing is restored and the copy stays", open: ["page-a", "page-b"], restored: false },
      { name: "is restored once that page is gone", open: ["page-a"], restored: true },
      { name: "is restored where the browser cannot tell which pages are open", open: null, restored: true },
    ])("$name", ({ open, restored }) => {
      const { items, storage } = memoryStorage();
      items.set(KEY, JSON.stringify(other));
      const result = new UnsavedCopies(() => storage, THIS_PAGE).restore(testNote({ version: 5, body: "server\n" }), open && new Set(open));
      expect(result?.fields ?? null).toEqual(restored ? { body: "typed in the other tab\n" } : null);
      expect(items.has(KEY)).toBe(true);
    });

    it("is not removed when this page has saved everything", () => {
      const { items, storage } = memoryStorage();
      items.set(KEY, JSON.stringify(other));
      new UnsavedCopies(() => storage, THIS_PAGE).onSnapshot("note-1", snapshot({ status: "saved", unsaved: {} }));
      expect(items.has(KEY)).toBe(true);
    });
  });
});
