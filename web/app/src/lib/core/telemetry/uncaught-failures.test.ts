import { expect, it, vi } from "vitest";
import { startTelemetry } from "./start-telemetry";

// Its own file: the window listeners that telemetry installs live as long as the page.
it("reports uncaught errors and rejections with the click breadcrumbs, but not aborts", async () => {
  vi.useFakeTimers();
  const fetchMock = vi.fn(async (_url: string, _init: RequestInit) => new Response(null, { status: 204 }));
  vi.stubGlobal("fetch", fetchMock);
  startTelemetry();
  document.body.innerHTML = '<nav data-track="sidebar"><button id="b">Notes</button></nav>';
  document.getElementById("b")!.click();
  window.dispatchEvent(new ErrorEvent("error", { error: new Error("boom"), message: "boom" }));
  const rejection = new Event("unhandledrejection") as Event & { reason: unknown };
  rejection.reason = new DOMException("stopped", "AbortError");
  window.dispatchEvent(rejection);
  const failing = new Event("unhandledrejection") as Event & { reason: unknown };
  failing.reason = "plain text";
  window.dispatchEvent(failing);
  await vi.advanceTimersByTimeAsync(5_000);
  vi.useRealTimers();
  const reports = fetchMock.mock.calls.flatMap(([, init]) => JSON.parse(init.body as string).telemetry);
  expect(reports.map((r: { message: string }) => r.message)).toEqual(["boom", "plain text"]);
  expect(reports[0].breadcrumbs).toMatchObject([{ type: "click", role: "button", name: "sidebar" }]);
});
