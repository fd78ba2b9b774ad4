import { appVersion } from "../api/app-version";
import { sendBatch } from "./send-batch";
import { cutBatches } from "./telemetry-batches";
import type { Diagnostic, ProductEvent } from "./telemetry-items";

const FLUSH_AT_ITEMS = 20;
const FLUSH_AFTER_MS = 5000;

const events: ProductEvent[] = [];
const diagnostics: Diagnostic[] = [];
let timer: ReturnType<typeof setTimeout> | undefined;

export function queueEvent(event: ProductEvent): void {
  events.push(event);
  scheduleFlush();
}

export function queueDiagnostic(diagnostic: Diagnostic): void {
  diagnostics.push(diagnostic);
  scheduleFlush();
}

// Twenty waiting items go at once; fewer wait 5 seconds from the first of them.
function scheduleFlush(): void {
  if (events.length + diagnostics.length >= FLUSH_AT_ITEMS) flushTelemetry(false);
  else timer ??= setTimeout(() => flushTelemetry(false), FLUSH_AFTER_MS);
}

/** Sends everything queued; beacon mode is for a page that is being hidden or unloaded. */
export function flushTelemetry(beaconMode: boolean): void {
  clearTimeout(timer);
  timer = undefined;
  if (events.length === 0 && diagnostics.length === 0) return;
  const batches = cutBatches(events.splice(0), diagnostics.splice(0), appVersion, new Date().toISOString());
  for (const batch of batches) void sendBatch(batch, beaconMode);
}
