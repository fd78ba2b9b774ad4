import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

// Queues, breadcrumbs and the first page view live for the page's life: each case loads them afresh.
beforeEach(() => {
  vi.resetModules();
  vi.useFakeTimers();
});
afterEach(() => vi.useRealTimers());

function stubFetch() {
  const fetchMock = vi.fn(async (_url: string, _init: RequestInit) => new Response(null, { status: 204 }));
  vi.stubGlobal("fetch", fetchMock);
  return fetchMock;
}
const sentBodies = (fetchMock: ReturnType<typeof stubFetch>) => fetchMock.mock.calls.map(([, init]) => JSON.parse(init.body as string));

describe("flushing", () => {
  it("waits 5 seconds from the first queued item, or flushes at once at 20 items", async () => {
    const fetchMock = stubFetch();
    const { log } = await import("./log");
    log.info("one");
    await vi.advanceTimersByTimeAsync(4000);
    log.warn("two");
    await vi.advanceTimersByTimeAsync(999);
    expect(fetchMock).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1);
    expect(sentBodies(fetchMock)[0].telemetry.map((d: { message: string }) => d.message)).toEqual(["one", "two"]);

    for (let i = 0; i < 20; i += 1) log.info(`n${i}`);
    await vi.advanceTimersByTimeAsync(0);
    expect(fetchMock).toHaveBeenCalledTimes(2);
    expect(sentBodies(fetchMock)[1].telemetry).toHaveLength(20);
  });

  it("posts text/plain JSON with keepalive in a browser", async () => {
    const fetchMock = stubFetch();
    const { log } = await import("./log");
    const { flushTelemetry } = await import("./telemetry-queue");
    log.error("x".repeat(1500));
    flushTelemetry(false);
    await vi.advanceTimersByTimeAsync(0);
    const [url, init] = fetchMock.mock.calls[0]!;
    expect(url).toBe("/api/beacon");
    expect(init).toMatchObject({ method: "POST", keepalive: true, credentials: "same-origin", headers: { "Content-Type": "text/plain" } });
    const body = JSON.parse(init.body as string);
    expect(body).toMatchObject({ version: "dev", events: [], telemetry: [{ kind: "log", level: "error", traceId: null, route: null }] });
    expect(body.telemetry[0].message).toHaveLength(1000);
    expect(body.sentAt).toMatch(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);
  });

  it.each([
    ["accepted", true, 0],
    ["refused", false, 1],
  ])("in beacon mode uses sendBeacon and fetches only when the beacon is %s", async (_, accepted, fetches) => {
    const fetchMock = stubFetch();
    const sendBeacon = vi.fn((_url: string, _data: Blob) => accepted);
    vi.stubGlobal("navigator", { ...navigator, sendBeacon });
    const { log } = await import("./log");
    const { flushTelemetry } = await import("./telemetry-queue");
    log.info("bye");
    flushTelemetry(true);
    await vi.advanceTimersByTimeAsync(0);
    expect(sendBeacon).toHaveBeenCalledOnce();
    const [url, blob] = sendBeacon.mock.calls[0]!;
    expect([url, blob.type]).toEqual(["/api/beacon", "text/plain"]);
    expect(fetchMock).toHaveBeenCalledTimes(fetches);
  });

  it("in the desktop shell always fetches the API origin with the bearer token and no cookies", async () => {
    const fetchMock = stubFetch();
    const sendBeacon = vi.fn(() => true);
    vi.stubGlobal("navigator", { ...navigator, sendBeacon });
    (await import("../api/shell-connection")).connectShell(async () => "tok");
    const { log } = await import("./log");
    const { flushTelemetry } = await import("./telemetry-queue");
    log.info("from the shell");
    flushTelemetry(true);
    await vi.advanceTimersByTimeAsync(0);
    expect(sendBeacon).not.toHaveBeenCalled();
    const [url, init] = fetchMock.mock.calls[0]!;
    expect(url).toBe("http://127.0.0.1:8787/api/beacon");
    expect(init).toMatchObject({ keepalive: true, credentials: "omit", headers: { "Content-Type": "text/plain", Authorization: "Bearer tok" } });
  });

  it("ignores a failed send", async () => {
    vi.stubGlobal("fetch", vi.fn(async () => { throw new TypeError("offline"); }));
    const { log } = await import("./log");
    const { flushTelemetry } = await import("./telemetry-queue");
    log.info("lost");
    flushTelemetry(false);
    await expect(vi.advanceTimersByTimeAsync(0)).resolves.toBeDefined();
  });
});

describe("error reports", () => {
  it("carry the cut message and stack, the route, the trace id and the breadcrumbs", async () => {
    const fetchMock = stubFetch();
    const { reportError } = await import("./error-report");
    const { recordPageView } = await import("./page-view");
    const { ApiRequestError } = await import("../api/api-request-error");
    const { flushTelemetry } = await import("./telemetry-queue");
    recordPageView("/notes/:noteId");
    const failure = new Error("m".repeat(1200));
    failure.stack = "s".repeat(9000);
    reportError(failure);
    reportError(new ApiRequestError({ code: "internal", message: "api", traceId: "0123456789abcdef0123456789abcdef" }));
    reportError(new DOMException("stop", "AbortError"));
    reportError(new (await import("../api/api-request-error")).SessionEndedError());
    flushTelemetry(false);
    await vi.advanceTimersByTimeAsync(0);
    const [body] = sentBodies(fetchMock);
    expect(body.telemetry).toHaveLength(2);
    const [first, second] = body.telemetry;
    expect([first.message.length, first.stack.length, first.route, first.traceId]).toEqual([1000, 8000, "/notes/:noteId", null]);
    expect(first.breadcrumbs).toMatchObject([{ type: "route", route: "/notes/:noteId" }]);
    expect(second).toMatchObject({ kind: "error", message: "api", traceId: "0123456789abcdef0123456789abcdef" });
  });
});

describe("page views", () => {
  it("fill referrer host and utm only on the first view of a page load", async () => {
    history.replaceState(null, "", "/?utm_source=news&utm_campaign=spring");
    vi.spyOn(document, "referrer", "get").mockReturnValue("https://search.example.org/results?q=1");
    const fetchMock = stubFetch();
    const { recordPageView } = await import("./page-view");
    const { flushTelemetry } = await import("./telemetry-queue");
    recordPageView("/");
    recordPageView("/notes");
    flushTelemetry(false);
    await vi.advanceTimersByTimeAsync(0);
    history.replaceState(null, "", "/");
    const [body] = sentBodies(fetchMock);
    expect(body.events.map((e: { props: unknown; route: string }) => [e.route, e.props])).toEqual([
      ["/", { referrerHost: "search.example.org", utm: { source: "news", medium: null, campaign: "spring", term: null, content: null } }],
      ["/notes", { referrerHost: null, utm: null }],
    ]);
  });

  it("leave out a referrer on the page's own host and utm when none is given", async () => {
    vi.spyOn(document, "referrer", "get").mockReturnValue(`${location.origin}/notes`);
    const fetchMock = stubFetch();
    const { recordPageView } = await import("./page-view");
    const { flushTelemetry } = await import("./telemetry-queue");
    recordPageView("/");
    flushTelemetry(false);
    await vi.advanceTimersByTimeAsync(0);
    expect(sentBodies(fetchMock)[0].events[0].props).toEqual({ referrerHost: null, utm: null });
  });
});
