import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

type Report = (metric: { value: number }) => void;
const reporters = vi.hoisted(() => ({}) as Record<string, Report>);
vi.mock("web-vitals", () => ({
  onLCP: (report: Report) => (reporters.lcp = report),
  onINP: (report: Report) => (reporters.inp = report),
  onCLS: (report: Report) => (reporters.cls = report),
  onFCP: (report: Report) => (reporters.fcp = report),
  onTTFB: (report: Report) => (reporters.ttfb = report),
}));

// Telemetry starts once per page load: each case is a fresh page.
beforeEach(() => {
  vi.resetModules();
  vi.useFakeTimers();
  for (const name of Object.keys(reporters)) delete reporters[name];
});
afterEach(() => vi.useRealTimers());

async function startPage({ pageShown = true } = {}) {
  const fetchMock = vi.fn(async (_url: string, _init: RequestInit) => new Response(null, { status: 204 }));
  vi.stubGlobal("fetch", fetchMock);
  vi.stubGlobal("navigator", { ...navigator, sendBeacon: () => false });
  const { startTelemetry } = await import("./start-telemetry");
  document.body.innerHTML = "";
  startTelemetry();
  if (pageShown) {
    // The metrics library is loaded once the first page shows its heading.
    document.body.innerHTML = "<h1>Page</h1>";
    await vi.waitFor(() => expect(reporters.ttfb).toBeDefined());
  }
  const sent = () => fetchMock.mock.calls.map(([, init]) => JSON.parse(init.body as string));
  return { sent };
}

function hide() {
  vi.spyOn(document, "visibilityState", "get").mockReturnValue("hidden");
  document.dispatchEvent(new Event("visibilitychange"));
}

describe("page metrics", () => {
  it("are queued once, rounded, when the page is first hidden, and flushed at once", async () => {
    const { sent } = await startPage();
    reporters.lcp!({ value: 1234.56 });
    reporters.cls!({ value: 0.123456 });
    reporters.ttfb!({ value: 80.4 });
    hide();
    hide();
    await vi.advanceTimersByTimeAsync(0);
    const events = sent().flatMap((batch) => batch.events);
    expect(events).toMatchObject([{ name: "web_vitals_measured", props: { lcp: 1235, cls: 0.1235, ttfb: 80 } }]);
    expect(Object.keys(events[0].props).sort()).toEqual(["cls", "lcp", "ttfb"]);
  });

  it("wait for the first page before the metrics library loads, and stop waiting when the page is hidden", async () => {
    await startPage({ pageShown: false });
    document.body.innerHTML = '<h1 class="visually-hidden">Loading</h1>';
    await vi.advanceTimersByTimeAsync(1000);
    expect(reporters.lcp).toBeUndefined();
    hide();
    await vi.waitFor(() => expect(reporters.lcp).toBeDefined());
  });

  it("are not sent when none was measured", async () => {
    const { sent } = await startPage();
    hide();
    await vi.advanceTimersByTimeAsync(10_000);
    expect(sent()).toEqual([]);
  });
});
