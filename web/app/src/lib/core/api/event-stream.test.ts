import { afterEach, describe, expect, it, vi } from "vitest";
import { type StreamEvent, readEventStream, reconnectDelay } from "./event-stream";
import { EventStreamParser } from "./event-stream-parser";
import type { OperationDescriptor } from "./operation-descriptor";

const stream: OperationDescriptor = { method: "POST", path: "/api/chats/{chatId}/stream", body: true, stream: true };

function parse(chunks: string[]) {
  const events: StreamEvent[] = [];
  const parser = new EventStreamParser((event) => events.push(event));
  for (const chunk of chunks) parser.push(chunk);
  parser.finish();
  return { events, parser };
}

function body(...chunks: string[]) {
  return new ReadableStream<Uint8Array>({
    start(controller) {
      for (const chunk of chunks) controller.enqueue(new TextEncoder().encode(chunk));
      controller.close();
    },
  });
}

// A body that delivers one chunk and then fails as a dropped connection does.
function brokenAfter(chunk: string) {
  let sent = false;
  return new ReadableStream<Uint8Array>({
    pull(controller) {
      if (sent) return controller.error(new TypeError("network"));
      sent = true;
      controller.enqueue(new TextEncoder().encode(chunk));
    },
  });
}

describe("EventStreamParser", () => {
  it.each<[string, string[], Partial<StreamEvent>[]]>([
    ["JSON data", ['data: {"delta":"Hi"}\n\n'], [{ event: "message", data: { delta: "Hi" } }]],
    ["text that is not JSON", ["data: plain words\n\n"], [{ data: "plain words" }]],
    ["data lines joined with newlines", ["data: a\ndata: b\n\n"], [{ data: "a\nb" }]],
    ["named events and ids", ["event: done\nid: 7\ndata: 1\n\n"], [{ event: "done", data: 1, lastEventId: "7" }]],
    ["CRLF and CR line endings", ["data: 1\r\n\r\ndata: 2\r\rdata: 3\n\n"], [{ data: 1 }, { data: 2 }, { data: 3 }]],
    ["a CRLF split across chunks", ["data: 1\r", "\n\r", "\n"], [{ data: 1 }]],
    ["a line split across chunks", ['data: {"a"', ":1}\n", "\n"], [{ data: { a: 1 } }]],
    ["comments and events without data", [": keep-alive\n\nevent: ping\n\n"], []],
    ["an unfinished event at the end", ["data: 1\n\ndata: 2\n"], [{ data: 1 }]],
    ["no space after the colon", ["data:x\n\n"], [{ data: "x" }]],
  ])("%s", (_, chunks, expected) => {
    expect(parse(chunks).events).toMatchObject(expected);
  });

  it("takes retry only when it is a whole number of milliseconds", () => {
    expect(parse(["retry: 500\n\n"]).parser.retryMs).toBe(500);
    expect(parse(["retry: soon\n\n"]).parser.retryMs).toBeUndefined();
  });
});

describe("reconnectDelay", () => {
  it.each([
    [1, undefined, 3000],
    [2, undefined, 6000],
    [4, undefined, 24000],
    [5, undefined, 30000],
    [1, 1000, 1000],
    [3, 1000, 4000],
  ])("attempt %i with retry %s waits %i ms", (attempt, retry, ms) => {
    expect(reconnectDelay(attempt, retry)).toBe(ms);
  });
});

describe("readEventStream", () => {
  afterEach(() => vi.useRealTimers());

  it("hands events in order and ends with the body, without reconnecting", async () => {
    const fetchMock = vi.fn(async () => new Response(body("data: 1\n\n", "data: 2\n\n"), { headers: { "Content-Type": "text/event-stream" } }));
    vi.stubGlobal("fetch", fetchMock);
    const events: unknown[] = [];
    await readEventStream(stream, { path: { chatId: "c1" }, body: { text: "hi" }, onEvent: (e) => events.push(e.data) });
    expect(events).toEqual([1, 2]);
    expect(fetchMock).toHaveBeenCalledOnce();
    const [url, init] = fetchMock.mock.calls[0] as unknown as [string, RequestInit];
    expect(url).toBe("/api/chats/c1/stream");
    expect((init.headers as Headers).get("traceparent")).toMatch(/^00-[0-9a-f]{32}-[0-9a-f]{16}-01$/);
  });

  it("reconnects after the server's delay, doubled each time, sending the last event id", async () => {
    vi.useFakeTimers();
    const answers = [
      () => new Response(brokenAfter("retry: 1000\nid: e1\ndata: 1\n\n")),
      () => new Response("busy", { status: 503, statusText: "Service Unavailable" }),
      () => new Response(body("id: e2\ndata: 2\n\n")),
    ];
    const fetchMock = vi.fn(async () => answers.shift()!());
    vi.stubGlobal("fetch", fetchMock);
    const events: unknown[] = [];
    const done = readEventStream(stream, { onEvent: (e) => events.push(e.data), attempts: 3 });
    await vi.advanceTimersByTimeAsync(999);
    expect(fetchMock).toHaveBeenCalledTimes(1);
    await vi.advanceTimersByTimeAsync(1);
    expect(fetchMock).toHaveBeenCalledTimes(2);
    await vi.advanceTimersByTimeAsync(1999);
    expect(fetchMock).toHaveBeenCalledTimes(2);
    await vi.advanceTimersByTimeAsync(1);
    await done;
    expect(events).toEqual([1, 2]);
    const lastIds = fetchMock.mock.calls.map((call) => ((call as unknown as [string, RequestInit])[1].headers as Headers).get("Last-Event-ID"));
    expect(lastIds).toEqual([null, "e1", "e1"]);
  });

  it.each([
    ["a failed status", () => new Response("no", { status: 502, statusText: "Bad Gateway" }), "SSE failed: 502 Bad Gateway"],
    ["a missing body", () => new Response(null, { status: 200 }), "No body in SSE response"],
  ])("fails with %s once the attempts are used", async (_, response, message) => {
    vi.stubGlobal("fetch", vi.fn(async () => response()));
    await expect(readEventStream(stream, { onEvent: () => undefined, attempts: 1 })).rejects.toThrow(message);
  });

  it("ends without reconnecting when the caller's event handler throws", async () => {
    const fetchMock = vi.fn(async () => new Response(body("data: 1\n\n", "data: 2\n\n")));
    vi.stubGlobal("fetch", fetchMock);
    const failure = new Error("handler broke");
    const read = readEventStream(stream, {
      attempts: 5,
      onEvent: () => {
        throw failure;
      },
    });
    await expect(read).rejects.toBe(failure);
    expect(fetchMock).toHaveBeenCalledOnce();
  });

  it("stops waiting to reconnect when the caller aborts", async () => {
    vi.useFakeTimers();
    const fetchMock = vi.fn(async () => new Response("no", { status: 500 }));
    vi.stubGlobal("fetch", fetchMock);
    const controller = new AbortController();
    const done = readEventStream(stream, { onEvent: () => undefined, attempts: 10, signal: controller.signal });
    const outcome = done.catch((e: unknown) => e);
    await vi.advanceTimersByTimeAsync(100);
    controller.abort();
    expect((await outcome as Error).name).toBe("AbortError");
    await vi.advanceTimersByTimeAsync(60000);
    expect(fetchMock).toHaveBeenCalledOnce();
  });
});
