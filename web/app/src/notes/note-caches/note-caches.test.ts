import { beforeEach, describe, expect, it } from "vitest";
import { clearAccountCaches, showAccount } from "../../lib/core/data/account-scoped";
import { knownBodyWriteVersion, recordBodyWrite } from "./known-body-writes";
import { LeastRecentlyUsed } from "./least-recently-used";
import { forgetRecentNote, type Note, recentNote, recentNoteVersion, rememberNote } from "./recent-notes";

const note = (id: string, version: number, body = `body ${version}`): Note => ({
  id,
  version,
  body,
  title: id,
  tags: [],
  tagColors: [],
  aliases: [],
  folderId: null,
  createdAt: "2026-01-01T00:00:00.000Z",
  updatedAt: "2026-01-01T00:00:00.000Z",
});

beforeEach(() => {
  showAccount("account-a");
  clearAccountCaches();
});

describe("least recently used map", () => {
  it("forgets the entry used least recently, where a read counts as a use", () => {
    const map = new LeastRecentlyUsed<number>(3);
    map.set("a", 1);
    map.set("b", 2);
    map.set("c", 3);
    map.get("a");
    map.set("d", 4);
    expect(map.keys()).toEqual(["c", "a", "d"]);
    map.peek("c");
    map.set("e", 5);
    expect(map.keys()).toEqual(["a", "d", "e"]);
  });
});

describe("recent notes", () => {
  it.each([
    { cached: 3, offered: 2, kept: 3 },
    { cached: 3, offered: 3, kept: 3 },
    { cached: 3, offered: 4, kept: 4 },
  ])("a cached version $cached offered $offered keeps version $kept", ({ cached, offered, kept }) => {
    rememberNote(note("n", cached, "cached"));
    rememberNote(note("n", offered, "offered"));
    expect(recentNote("n")?.version).toBe(kept);
    expect(recentNote("n")?.body).toBe(offered >= cached ? "offered" : "cached");
  });

  it("holds the 20 most recently used notes", () => {
    for (let index = 0; index < 21; index++) rememberNote(note(`n${index}`, 1));
    expect(recentNote("n0")).toBeUndefined();
    recentNote("n1");
    rememberNote(note("n21", 1));
    expect(recentNote("n1")).toBeDefined();
    expect(recentNote("n2")).toBeUndefined();
  });

  it("compares ids without regard to case", () => {
    rememberNote(note("ABC-1", 5));
    expect(recentNoteVersion("abc-1")).toBe(5);
    forgetRecentNote("Abc-1");
    expect(recentNoteVersion("ABC-1")).toBeUndefined();
  });
});

describe("known body writes", () => {
  it("keeps the newest version written per note", () => {
    recordBodyWrite("n", 7);
    recordBodyWrite("n", 4);
    expect(knownBodyWriteVersion("N")).toBe(7);
    expect(knownBodyWriteVersion("other")).toBeUndefined();
  });

  it("holds the last 20 notes", () => {
    for (let index = 0; index < 21; index++) recordBodyWrite(`n${index}`, index);
    expect(knownBodyWriteVersion("n0")).toBeUndefined();
    expect(knownBodyWriteVersion("n20")).toBe(20);
  });
});

describe("account change", () => {
  it.each([
    { label: "signed out", next: null },
    { label: "another account", next: "account-b" },
  ])("empties both caches when the page shows $label", ({ next }) => {
    rememberNote(note("n", 2));
    recordBodyWrite("n", 2);
    showAccount(next);
    expect(recentNote("n")).toBeUndefined();
    expect(knownBodyWriteVersion("n")).toBeUndefined();
  });
});
