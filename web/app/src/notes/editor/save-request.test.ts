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
    { name: "version_conflict without a version", error: new ApiRequestError({ code: "version_conflict", message: "Stale" }), outcome: { kind: "fatal", message: "Stale" } },
    { name: "a thrown error", error: new Error("boom"), outcome: { kind: "retry", message: "boom" } },
  ])("$name becomes $outcome.kind", ({ error, outcome }) => {
    expect(outcomeOf(error)).toEqual(outcome);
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
