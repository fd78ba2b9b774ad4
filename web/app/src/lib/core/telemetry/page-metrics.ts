import type { Metric } from "web-vitals";
import { currentRoute } from "./current-route";
import { queueEvent } from "./telemetry-queue";

type MetricName = "lcp" | "inp" | "fcp" | "ttfb" | "cls";
const measured: Partial<Record<MetricName, number>> = {};
let queued = false;

function keep(name: MetricName) {
  return (metric: Metric) => {
    measured[name] = name === "cls" ? Number(metric.value.toFixed(4)) : Math.round(metric.value);
  };
}

/** At the latest this long after boot the metrics library loads even if no page has shown. */
const LOAD_METRICS_WITHIN_MS = 10_000;

// Every page shows a heading; a loading line's heading is only for screen readers.
const PAGE_HEADING = "h1:not(.visually-hidden)";

/**
 * Calls `then` once the first page shows its heading, the page is hidden, or
 * the time limit passes, whichever comes first.
 */
function afterFirstPage(then: () => void): void {
  let done = false;
  const finish = () => {
    if (done) return;
    done = true;
    observer.disconnect();
    clearTimeout(timer);
    document.removeEventListener("visibilitychange", finish);
    then();
  };
  const observer = new MutationObserver(() => {
    if (document.querySelector(PAGE_HEADING)) finish();
  });
  const timer = setTimeout(finish, LOAD_METRICS_WITHIN_MS);
  document.addEventListener("visibilitychange", finish);
  if (document.querySelector(PAGE_HEADING)) finish();
  else observer.observe(document.documentElement, { childList: true, subtree: true });
}

/**
 * Starts measuring the page metrics of this page load (every load is sampled).
 * The metrics library loads once the first page shows, off the way of its
 * render; it reads the browser's buffered entries, so nothing earlier is lost.
 */
export function measurePageMetrics(): void {
  afterFirstPage(() =>
    void import("web-vitals").then(({ onCLS, onFCP, onINP, onLCP, onTTFB }) => {
      const options = { reportAllChanges: true };
      onLCP(keep("lcp"), options);
      onINP(keep("inp"), options);
      onCLS(keep("cls"), options);
      onFCP(keep("fcp"), options);
      onTTFB(keep("ttfb"), options);
    }, () => undefined));
}

/** Queues the measured metrics once per page load, when at least one was measured. */
export function queuePageMetrics(): void {
  if (queued || Object.keys(measured).length === 0) return;
  queued = true;
  queueEvent({
    name: "web_vitals_measured",
    props: { ...measured },
    occurredAt: new Date().toISOString(),
    route: currentRoute(),
    traceId: null,
  });
}
