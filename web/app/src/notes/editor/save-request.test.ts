import { describe, expect, it, vi } from "vitest";
import { ApiRequestError } from "../../lib/core/api/api-request-error";
import { outcomeOf, sendNotePatch } from "./save-request";
import { testNote } from "./test-notes";

const answer = (status: number, body: unknown) =>
  new Response(JSON.stringify(body), { status, headers: { "Content-Type": status < 400 ? "application/json" : "application/problem+json" } });

describe("save answers", () => {
  it.each([
    { name: "version_conflict with currentVersion", error: new ApiRequestError({ code: "version_conflict", message: "Stale", extensions: { currentVersion: 7 } }), outcome: { kind: "version_conflict", currentVersion: 7 } },
    { name: "conflict", error: new ApiRequestError({ code: "conflict", message: "Title taken" }), outcome: { kind: "title_conflict", message: "Title taken" } },
    { name: "internal", error: new ApiRequestError({ code: "internal", message: "Could not reach the server." }), outcome: { kind: "retry", message: "Could not reach the server." } },
    { name: "rate_limited", error: new ApiRequestError({ code: "rate_limited", message: "Slow down" }), outcome: { kind: "retry", message: "Slow down" } },
    { name: "another API error", error: new ApiRequestError({ code: "invalid", message: "Body too long" }), outcome: { kind: "fatal", message: "Body too long" } },
    {
      name: "field errors on note fields",
      error: new ApiRequestError({ code: "invalid", message: "Check the fields", errors: [
        { field: "title", code: "too_long", message: "A title is at most 200 characters." },
        { field: "tags[1]", code: "invalid", message: "Tags cannot contain spaces." },
        { field: "tags[2]", code: "too_long", message: "Tags are at most 50 characters." },
      ] }),
      outcome: { kind: "refused", problems: { title: "A title is at most 200 characters.", tags: "Tags cannot contain spaces." } },
    },
    {
      name: "field errors on other fields",
      error: new ApiRequestError({ code: "invalid", message: "Bad version", errors: [{ field: "version", code: "required", message: "Required" }] }),
      outcome: { kind: "fatal", message: "Bad version" },
    },
    { name: "version_conflict without a version", error: new ApiRequestError({ code: "version_conflict", message: "Stale" }), outcome: { kind: "fatal", message: "Stale" } },
    { name: "a thrown error", error: new Error("boom"), outcome: { kind: "retry", message: "boom" } },
  ])("$name becomes $outcome.kind", ({ error, outcome }) => {
    expect(outcomeOf(error)).toEqual(outcome);
  });
});

describe("limits checked before sending", () => {
  it.each([
    { name: "a title of 200 characters is sent", fields: { title: "😀".repeat(200) }, refused: undefined },
    { name: "a title of 201 characters is held back", fields: { title: "😀".repeat(201) }, refused: { title: "A title is at most 200 characters." } },
    { name: "a body of 1,000,000 bytes is sent", fields: { body: "é".repeat(500_000) }, refused: undefined },
    { name: "a body one byte over is held back", fields: { body: `${"é".repeat(500_000)}x` }, refused: { body: "A note is at most 1000 kB of text." } },
  ])("$name", async ({ fields, refused }) => {
    const fetchMock = vi.fn(async () => answer(200, testNote({ version: 2 })));
    vi.stubGlobal("fetch", fetchMock);
    const outcome = await sendNotePatch("note-1", fields, 1, false);
    if (refused) {
      expect(outcome).toEqual({ kind: "refused", problems: refused });
      expect(fetchMock).not.toHaveBeenCalled();
    } else expect(outcome.kind).toBe("saved");
  });
});

describe("keep-alive saves", () => {
  it.each([
    { name: "a small patch goes as a keep-alive request", body: "short", keepAlive: true, flag: true },
    { name: "a patch over 60000 bytes goes without the flag", body: "é".repeat(30_001), keepAlive: true, flag: undefined },
    { name: "an ordinary save has no flag", body: "short", keepAlive: false, flag: undefined },
  ])("$name", async ({ body, keepAlive, flag }) => {
    const fetchMock = vi.fn(async () => answer(200, testNote({ version: 2, body })));
    vi.stubGlobal("fetch", fetchMock);
    const outcome = await sendNotePatch("note-1", { body }, 1, keepAlive);
    expect(outcome).toMatchObject({ kind: "saved", note: { version: 2 } });
    const [url, init] = fetchMock.mock.calls[0] as unknown as [string, RequestInit];
    expect(url).toMatch(/\/api\/notes\/note-1$/);
    expect(init.keepalive).toBe(flag);
    expect(JSON.parse(init.body as string)).toEqual({ body, version: 1 });
  });

  it("maps a refused keep-alive save like any other", async () => {
    vi.stubGlobal("fetch", vi.fn(async () => answer(409, { code: "version_conflict", title: "Stale", status: 409, currentVersion: 4 })));
    expect(await sendNotePatch("note-1", { title: "x" }, 1, true)).toEqual({ kind: "version_conflict", currentVersion: 4 });
  });
});
