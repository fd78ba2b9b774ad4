import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { AutosaveInstance, type AutosaveOptions } from "./autosave-instance";
import { retryDelay } from "./retry-back-off";
import type { NoteFields, SaveOutcome } from "./saved-fields";
import { testNote } from "./test-notes";
import { chooseVersion } from "./version-choice";

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

type Sent = { fields: NoteFields; version: number; keepAlive: boolean };

function setup(answers: ((sent: Sent) => SaveOutcome)[], options: Partial<AutosaveOptions> = {}) {
  const sent: Sent[] = [];
  const send = vi.fn(async (fields: NoteFields, version: number, keepAlive: boolean) => {
    const entry = { fields, version, keepAlive };
    sent.push(entry);
    const answer = answers.shift() ?? ((s: Sent) => ({ kind: "saved" as const, note: testNote({ version: s.version + 1, ...s.fields }) }));
    return answer(entry);
  });
  const instance = new AutosaveInstance({
    baseVersion: 1,
    lastSaved: { title: "Title", body: "body\n", tags: [], aliases: [] },
    send,
    cachedVersion: () => undefined,
    knownBodyWrite: () => undefined,
    ...options,
  });
  return { instance, sent, send };
}

describe("debounce", () => {
  it("sends nothing while edits keep coming, then one patch 600 ms after the last", async () => {
    const { instance, sent } = setup([]);
    for (let index = 0; index < 50; index++) {
      instance.edit({ body: `typing ${index}` });
      await vi.advanceTimersByTimeAsync(200);
    }
    expect(sent).toHaveLength(0);
    expect(instance.snapshot().status).toBe("dirty");
    await vi.advanceTimersByTimeAsync(400);
    expect(sent).toEqual([{ fields: { body: "typing 49" }, version: 1, keepAlive: false }]);
    expect(instance.snapshot()).toMatchObject({ status: "saved", baseVersion: 2, unsaved: {} });
  });

  it("holds the timer during a composition and restarts it when the composition ends", async () => {
    const { instance, sent } = setup([]);
    instance.edit({ body: "か" });
    instance.setComposing(true);
    await vi.advanceTimersByTimeAsync(5000);
    expect(sent).toHaveLength(0);
    instance.setComposing(false);
    await vi.advanceTimersByTimeAsync(599);
    expect(sent).toHaveLength(0);
    await vi.advanceTimersByTimeAsync(1);
    expect(sent).toHaveLength(1);
  });
});

describe("retry back-off", () => {
  it("waits 1, 2, 4, 8, 15 and 30 seconds, then 30 seconds for every further retry", async () => {
    expect([1, 2, 3, 4, 5, 6, 7, 12].map(retryDelay)).toEqual([1000, 2000, 4000, 8000, 15000, 30000, 30000, 30000]);
    const failure = () => ({ kind: "retry" as const, message: "Could not reach the server." });
    const { instance, sent } = setup([failure, failure, failure, failure, failure, failure, failure]);
    instance.edit({ body: "kept" });
    await vi.advanceTimersByTimeAsync(600);
    const times: number[] = [];
    let last = Date.now();
    for (let attempt = 2; attempt <= 8; attempt++) {
      while (sent.length < attempt) await vi.advanceTimersByTimeAsync(500);
      times.push(Date.now() - last);
      last = Date.now();
    }
    expect(times).toEqual([1000, 2000, 4000, 8000, 15000, 30000, 30000]);
    expect(instance.snapshot()).toMatchObject({ status: "saved", unsaved: {} });
    expect(sent.at(-1)?.fields).toEqual({ body: "kept" });
  });

  it("keeps the error and the edits until a later attempt saves", async () => {
    const { instance } = setup([() => ({ kind: "retry", message: "Server busy" })]);
    instance.edit({ title: "New" });
    await vi.advanceTimersByTimeAsync(600);
    expect(instance.snapshot()).toMatchObject({ status: "error", error: "Server busy", unsaved: { title: "New" } });
    await vi.advanceTimersByTimeAsync(1000);
    expect(instance.snapshot()).toMatchObject({ status: "saved", error: undefined, lastSaved: { title: "New" } });
  });

  it("gives up after 5 failed retries once no editor holds the note", async () => {
    const { instance, sent } = setup(Array.from({ length: 20 }, () => () => ({ kind: "retry" as const, message: "down" })));
    instance.edit({ body: "x" });
    void instance.close();
    await vi.advanceTimersByTimeAsync(10 * 60_000);
    expect(sent).toHaveLength(6);
    expect(instance.snapshot()).toMatchObject({ status: "error", unsaved: { body: "x" } });
  });

  it("stops retrying after another failure until the next edit", async () => {
    const { instance, sent } = setup([() => ({ kind: "fatal", message: "Too long" })]);
    instance.edit({ body: "x" });
    await vi.advanceTimersByTimeAsync(60_000);
    expect(sent).toHaveLength(1);
    instance.edit({ body: "y" });
    await vi.advanceTimersByTimeAsync(600);
    expect(sent.map((s) => s.fields.body)).toEqual(["x", "y"]);
  });
});

describe("fields refused as invalid", () => {
  const refuseTitle = (sent: Sent): SaveOutcome =>
    sent.fields.title !== undefined && sent.fields.title.length > 200
      ? { kind: "refused", problems: { title: "A title is at most 200 characters." } }
      : { kind: "saved", note: testNote({ version: sent.version + 1, ...sent.fields }) };

  it("keeps a refused title without sending it again, while the body typed with it and after it saves", async () => {
    const long = "t".repeat(201);
    const { instance, sent } = setup(Array.from({ length: 10 }, () => refuseTitle));
    instance.edit({ title: long, body: "typed with it" });
    await vi.advanceTimersByTimeAsync(600);
    expect(sent.map((s) => s.fields)).toEqual([{ title: long, body: "typed with it" }, { body: "typed with it" }]);
    expect(instance.snapshot()).toMatchObject({
      status: "error", error: "A title is at most 200 characters.", retrying: false,
      problems: { title: "A title is at most 200 characters." }, unsaved: { title: long }, lastSaved: { body: "typed with it" },
    });
    instance.edit({ body: "typed after it" });
    await vi.advanceTimersByTimeAsync(60_000);
    expect(sent.slice(2).map((s) => s.fields)).toEqual([{ body: "typed after it" }]);
    expect(instance.snapshot()).toMatchObject({ status: "error", unsaved: { title: long } });

    instance.edit({ title: "Short again" });
    await vi.advanceTimersByTimeAsync(600);
    expect(sent.at(-1)?.fields).toEqual({ title: "Short again" });
    expect(instance.snapshot()).toMatchObject({ status: "saved", error: undefined, problems: {}, unsaved: {} });
  });

  it("forgets a refused title the user empties, and the saved title shows again", async () => {
    const { instance, sent } = setup([refuseTitle]);
    instance.edit({ title: "t".repeat(201) });
    await vi.advanceTimersByTimeAsync(600);
    instance.discardRefused("title");
    expect(instance.snapshot()).toMatchObject({ status: "saved", problems: {}, unsaved: {}, lastSaved: { title: "Title" } });
    await vi.advanceTimersByTimeAsync(60_000);
    expect(sent).toHaveLength(1);
  });

  it("keeps a refused body typed in the editor and still saves the title", async () => {
    let text = "x".repeat(50);
    const { instance, sent } = setup([
      () => ({ kind: "refused", problems: { body: "A note is at most 1000 kB of text." } }),
    ]);
    instance.editBody(() => text);
    instance.edit({ title: "Kept" });
    await vi.advanceTimersByTimeAsync(600);
    expect(sent.map((s) => Object.keys(s.fields).sort())).toEqual([["body", "title"], ["title"]]);
    expect(instance.snapshot()).toMatchObject({ status: "error", problems: { body: "A note is at most 1000 kB of text." }, unsaved: { body: text } });
    await vi.advanceTimersByTimeAsync(60_000);
    expect(sent).toHaveLength(2);
    text = "shorter";
    instance.editBody(() => text);
    await vi.advanceTimersByTimeAsync(600);
    expect(sent.at(-1)?.fields).toEqual({ body: "shorter" });
    expect(instance.snapshot()).toMatchObject({ status: "saved", problems: {} });
  });

  it("says a retry is coming only while one is scheduled", async () => {
    const { instance } = setup([() => ({ kind: "retry", message: "down" }), () => ({ kind: "fatal", message: "Not allowed" })]);
    instance.edit({ body: "x" });
    await vi.advanceTimersByTimeAsync(600);
    expect(instance.snapshot()).toMatchObject({ status: "error", retrying: true });
    await vi.advanceTimersByTimeAsync(1000);
    expect(instance.snapshot()).toMatchObject({ status: "error", error: "Not allowed", retrying: false });
  });
});

describe("version choice", () => {
  it.each([
    { name: "a metadata patch takes the newer cached version", hasBody: false, base: 3, cached: 5, knownBodyWrite: 9, version: 5 },
    { name: "a body patch takes the cached version when no body write is known", hasBody: true, base: 3, cached: 5, knownBodyWrite: undefined, version: 5 },
    { name: "a body patch takes the cached version when the known body write is not newer", hasBody: true, base: 3, cached: 5, knownBodyWrite: 3, version: 5 },
    { name: "a body patch keeps its base when a newer body write is known", hasBody: true, base: 3, cached: 5, knownBodyWrite: 4, version: 3 },
    { name: "an older cached version never lowers the base", hasBody: false, base: 7, cached: 5, knownBodyWrite: undefined, version: 7 },
  ])("$name", ({ version, ...input }) => {
    expect(chooseVersion(input)).toBe(version);
  });

  it("absorbs a refused metadata version that the cache already knows, without a conflict", async () => {
    let cached = 1;
    const { instance, sent } = setup(
      [() => { cached = 4; return { kind: "version_conflict", currentVersion: 4 }; }],
      { cachedVersion: () => cached },
    );
    instance.edit({ title: "Renamed" });
    await vi.advanceTimersByTimeAsync(600);
    expect(sent.map((s) => s.version)).toEqual([1, 4]);
    expect(instance.snapshot()).toMatchObject({ status: "saved", baseVersion: 5 });
  });

  it("holds a refused body version as a conflict and sends nothing more", async () => {
    const { instance, sent } = setup([() => ({ kind: "version_conflict", currentVersion: 3 })]);
    const conflicts: number[] = [];
    instance.onConflict((version) => conflicts.push(version));
    instance.edit({ body: "mine" });
    await vi.advanceTimersByTimeAsync(600);
    instance.edit({ body: "mine and more" });
    await vi.advanceTimersByTimeAsync(60_000);
    expect(sent).toHaveLength(1);
    expect(conflicts).toEqual([3]);
    expect(instance.snapshot()).toMatchObject({ status: "conflict", conflictVersion: 3, unsaved: { body: "mine and more" } });
    await instance.overwrite();
    expect(sent.at(-1)).toMatchObject({ version: 3, fields: { body: "mine and more" } });
    expect(instance.snapshot().status).toBe("saved");
  });
});

describe("title conflicts and page hide", () => {
  it("drops a taken title and still saves the other fields of the batch", async () => {
    const { instance, sent } = setup([() => ({ kind: "title_conflict", message: "A note with this title already exists." })]);
    const messages: string[] = [];
    instance.onTitleConflict((message) => messages.push(message));
    instance.edit({ title: "Taken", tags: ["work"], body: "text" });
    await vi.advanceTimersByTimeAsync(600);
    expect(messages).toEqual(["A note with this title already exists."]);
    expect(sent[1]?.fields).toEqual({ tags: ["work"], body: "text" });
    expect(instance.snapshot()).toMatchObject({ status: "saved", unsaved: {} });
  });

  it("sends at once as a keep-alive request when the page hides, but not during a conflict", async () => {
    const { instance, sent } = setup([]);
    instance.edit({ body: "last words" });
    await instance.flushOnHide();
    expect(sent).toEqual([{ fields: { body: "last words" }, version: 1, keepAlive: true }]);
    instance.holdConflict(5);
    instance.edit({ body: "more" });
    expect(await instance.flushOnHide()).toBe(false);
    expect(sent).toHaveLength(1);
  });
});

describe("a body read from the editor when needed", () => {
  function typing() {
    const editor = { text: "body\n", reads: 0 };
    const read = () => {
      editor.reads++;
      return editor.text;
    };
    const type = (text: string) => {
      editor.text = text;
      return read;
    };
    return { editor, type };
  }

  it("is read once, when the patch is sent, and the patch carries the latest text", async () => {
    const { instance, sent } = setup([]);
    const { editor, type } = typing();
    for (let index = 1; index <= 30; index++) {
      instance.editBody(type(`body ${index}\n`));
      expect(instance.snapshot().status).toBe("dirty");
      await vi.advanceTimersByTimeAsync(100);
    }
    expect(editor.reads).toBe(0);
    await vi.advanceTimersByTimeAsync(500);
    expect(sent.map((entry) => entry.fields)).toEqual([{ body: "body 30\n" }]);
    expect(editor.reads).toBe(1);
    expect(instance.snapshot()).toMatchObject({ status: "saved", unsaved: {}, lastSaved: { body: "body 30\n" } });
  });

  it("is read when the page hides, so the keep-alive patch has the text typed last", async () => {
    const { instance, sent } = setup([]);
    const { type } = typing();
    instance.editBody(type("first\n"));
    type("first\nsecond\n");
    await instance.flushOnHide();
    expect(sent).toEqual([{ fields: { body: "first\nsecond\n" }, version: 1, keepAlive: true }]);
  });

  it("stays the newest body when a failed send goes back to pending", async () => {
    const { instance, sent } = setup([
      (s) => {
        // Typing goes on while the patch is on its way.
        instance.editBody(type("sent\nand more\n"));
        return { kind: "retry", message: `Server busy with version ${s.version}` };
      },
    ]);
    const { type } = typing();
    instance.editBody(type("sent\n"));
    await vi.advanceTimersByTimeAsync(600);
    expect(instance.snapshot().unsaved.body).toBe("sent\nand more\n");
    await vi.advanceTimersByTimeAsync(retryDelay(1));
    expect(sent.map((entry) => entry.fields.body)).toEqual(["sent\n", "sent\nand more\n"]);
    expect(instance.snapshot().status).toBe("saved");
  });

  it("gives way to a merged body, and to a plain edit after it", async () => {
    const { instance } = setup([]);
    const { type } = typing();
    instance.editBody(type("mine\n"));
    instance.rebase(testNote({ version: 2, body: "theirs\n" }), "theirs\nmine\n");
    type("typed after the merge, not yet reported\n");
    expect(instance.snapshot().unsaved.body).toBe("theirs\nmine\n");
    instance.editBody(type("typed later\n"));
    instance.edit({ body: "replaced\n" });
    expect(instance.snapshot().unsaved.body).toBe("replaced\n");
  });
});
