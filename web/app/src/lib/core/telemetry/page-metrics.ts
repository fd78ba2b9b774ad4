import { onCLS, onFCP, onINP, onLCP, onTTFB, type Metric } from "web-vitals";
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

/** Starts measuring the page metrics of this page load (every load is sampled). */
export function measurePageMetrics(): void {
  const options = { reportAllChanges: true };
  onLCP(keep("lcp"), options);
  onINP(keep("inp"), options);
  onCLS(keep("cls"), options);
  onFCP(keep("fcp"), options);
  onTTFB(keep("ttfb"), options);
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
