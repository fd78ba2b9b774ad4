import { afterEach, describe, expect, it, vi } from "vitest";
import { setCurrentRoute } from "../telemetry/current-route";
import type { CallOptions, OperationDescriptor } from "./operation-descriptor";
import { fillPath, prepareRequest } from "./prepare-request";
import { serialiseQuery } from "./query-string";
import { mergeHeaders } from "./request-headers";
import { connectShell } from "./shell-connection";

const getNote: OperationDescriptor = { method: "GET", path: "/api/notes/{noteId}", body: false, stream: false };
const updateNote: OperationDescriptor = { method: "PATCH", path: "/api/notes/{noteId}", body: true, stream: false };

afterEach(() => {
  connectShell(null);
  setCurrentRoute(null);
});

describe("query serialisation", () => {
  it.each<[string, CallOptions["query"], string]>([
    ["nothing", undefined, ""],
    ["only null and absent values", { q: null, r: undefined }, ""],
    ["a list and a null", { ids: ["a", "b"], q: null }, "?ids=a&ids=b"],
    ["an object", { filter: { kind: "note", tag: "x" } }, "?filter%5Bkind%5D=note&filter%5Btag%5D=x"],
    ["a date", { since: new Date(Date.UTC(2024, 4, 1, 8, 30)) }, "?since=2024-05-01T08%3A30%3A00.000Z"],
    ["reserved characters", { "a b": "x&y=z/ü" }, "?a%20b=x%26y%3Dz%2F%C3%BC"],
    ["numbers, booleans and big integers", { limit: 50, all: false, big: 12345678901234567890n }, "?limit=50&all=false&big=12345678901234567890"],
  ])("%s", (_, query, expected) => {
    expect(serialiseQuery(query)).toBe(expected);
  });
});

describe("path placeholders", () => {
  it.each([
    [{ noteId: "a/b c" }, "/api/notes/a%2Fb%20c"],
    [{ noteId: 7 }, "/api/notes/7"],
    [{}, "/api/notes/{noteId}"],
    [{ noteId: null }, "/api/notes/{noteId}"],
  ])("%j", (values, expected) => {
    expect(fillPath("/api/notes/{noteId}", values)).toBe(expected);
  });
});

describe("header merging", () => {
  it.each<[string, CallOptions["headers"], Record<string, string>]>([
    ["defaults", undefined, { "content-type": "application/json" }],
    ["null removes a default", { "Content-Type": null }, {}],
    ["a value replaces whatever the case", { "content-type": "text/csv" }, { "content-type": "text/csv" }],
    ["a list appends each value", { Accept: ["a/b", "c/d"] }, { "content-type": "application/json", accept: "a/b, c/d" }],
    ["an object is sent as JSON", { "X-Filter": { a: 1 } }, { "content-type": "application/json", "x-filter": '{"a":1}' }],
  ])("%s", (_, headers, expected) => {
    expect(Object.fromEntries([...mergeHeaders(headers).entries()].map(([n, v]) => [n.toLowerCase(), v]))).toEqual(expected);
  });
});

describe("prepareRequest", () => {
  it("builds a browser request against the page's origin with cookie credentials", async () => {
    const { url, init, traceId } = await prepareRequest(getNote, { path: { noteId: "n1" }, query: { tag: ["a", "b"] } });
    expect(url).toBe("/api/notes/n1?tag=a&tag=b");
    expect(init).toMatchObject({ method: "GET", credentials: "same-origin", cache: "no-store", redirect: "follow", body: undefined });
    const headers = init.headers as Headers;
    expect(headers.has("Content-Type")).toBe(false);
    expect(headers.has("Authorization")).toBe(false);
    expect(headers.get("traceparent")).toMatch(new RegExp(`^00-${traceId}-[0-9a-f]{16}-01$`));
    expect(traceId).toMatch(/^[0-9a-f]{32}$/);
    expect(headers.get("baggage")).toBe("app.version=dev,client.kind=web");
  });

  it("sends big integers in the body as JSON strings and keeps the JSON type", async () => {
    const { init } = await prepareRequest(updateNote, { path: { noteId: "n1" }, body: { size: 9007199254740993n, title: "x" } });
    expect(init.body).toBe('{"size":"9007199254740993","title":"x"}');
    expect((init.headers as Headers).get("Content-Type")).toBe("application/json");
  });

  it("uses the caller's trace id, or keeps the caller's traceparent", async () => {
    const traceId = "ABCDEF0123456789abcdef0123456789";
    const chosen = await prepareRequest(getNote, { meta: { traceId } });
    expect(chosen.traceId).toBe(traceId.toLowerCase());
    const given = "00-0123456789abcdef0123456789abcdef-0123456789abcdef-01";
    const kept = await prepareRequest(getNote, { headers: { traceparent: given } });
    expect((kept.init.headers as Headers).get("traceparent")).toBe(given);
    expect(kept.traceId).toBe("0123456789abcdef0123456789abcdef");
  });

  it("names the current route pattern in the baggage, percent-encoded", async () => {
    setCurrentRoute("/notes/:noteId");
    const { init } = await prepareRequest(getNote, {});
    expect((init.headers as Headers).get("baggage")).toBe("app.version=dev,client.kind=web,page.route=%2Fnotes%2F%3AnoteId");
  });

  it("in the desktop shell goes to the API origin with the bearer token and no cookies", async () => {
    connectShell(vi.fn(async () => "tok-1"));
    const { url, init } = await prepareRequest(getNote, { path: { noteId: "n1" } });
    expect(url).toBe("http://127.0.0.1:8787/api/notes/n1");
    expect(init.credentials).toBe("omit");
    const headers = init.headers as Headers;
    expect(headers.get("Authorization")).toBe("Bearer tok-1");
    expect(headers.get("baggage")).toBe("app.version=dev,client.kind=desktop");
  });
});
