import type { Diagnostic, ProductEvent, TelemetryBatch } from "./telemetry-items";

const BATCH_BYTES = 60000;
const BATCH_OVERHEAD = 200;
const ITEMS_PER_KIND = 20;
/** Largest counted item: with the overhead it still fits one batch on its own. */
const ITEM_BYTES = BATCH_BYTES - BATCH_OVERHEAD;

const encoder = new TextEncoder();

/** An item's share of a batch: its JSON length in bytes plus one for the separator. */
function itemBytes(item: unknown): number {
  return encoder.encode(JSON.stringify(item)).length + 1;
}

/**
 * Cuts the queued items into batches small enough for beacon and keepalive
 * sending: items too large to ever fit are dropped; each batch takes events
 * first, then diagnostics, at most 20 of each, within 60000 bytes.
 */
export function cutBatches(
  events: readonly ProductEvent[],
  diagnostics: readonly Diagnostic[],
  version: string,
  sentAt: string,
): TelemetryBatch[] {
  const sized = <T>(items: readonly T[]) =>
    items.map((item) => ({ item, bytes: itemBytes(item) })).filter(({ bytes }) => bytes <= ITEM_BYTES);
  const pendingEvents = sized(events);
  const pendingDiagnostics = sized(diagnostics);
  const batches: TelemetryBatch[] = [];
  while (pendingEvents.length > 0 || pendingDiagnostics.length > 0) {
    let total = BATCH_OVERHEAD;
    const take = <T>(pending: { item: T; bytes: number }[]): T[] => {
      const taken: T[] = [];
      while (pending.length > 0 && taken.length < ITEMS_PER_KIND && total + pending[0]!.bytes <= BATCH_BYTES) {
        const next = pending.shift()!;
        total += next.bytes;
        taken.push(next.item);
      }
      return taken;
    };
    batches.push({ version, sentAt, events: take(pendingEvents), telemetry: take(pendingDiagnostics) });
  }
  return batches;
}
