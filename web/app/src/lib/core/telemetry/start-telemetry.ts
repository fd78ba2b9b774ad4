import { addBreadcrumb, clickBreadcrumb } from "./breadcrumbs";
import { reportError } from "./error-report";
import { measurePageMetrics, queuePageMetrics } from "./page-metrics";
import { flushTelemetry } from "./telemetry-queue";

let started = false;

/** Starts telemetry at boot: page metrics, uncaught failures, click breadcrumbs, flushing on hide. */
export function startTelemetry(): void {
  if (started) return;
  started = true;
  measurePageMetrics();
  window.addEventListener("error", (event) => reportError(event.error ?? event.message));
  window.addEventListener("unhandledrejection", (event) => reportError(event.reason));
  document.addEventListener(
    "click",
    (event) => {
      const crumb = clickBreadcrumb(event.target, new Date().toISOString());
      if (crumb) addBreadcrumb(crumb);
    },
    { capture: true },
  );
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState !== "hidden") return;
    queuePageMetrics();
    flushTelemetry(true);
  });
  window.addEventListener("pagehide", () => flushTelemetry(true));
}
