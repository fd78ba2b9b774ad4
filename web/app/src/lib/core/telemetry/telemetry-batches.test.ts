import { describe, expect, it } from "vitest";
import { cutBatches } from "./telemetry-batches";
import type { Diagnostic, ProductEvent } from "./telemetry-items";

const at = "2026-01-01T00:00:00.000Z";
const event = (name: string, padding = 0): ProductEvent => ({ name, props: { pad: "x".repeat(padding) }, occurredAt: at, route: null, traceId: null });
const line = (message: string): Diagnostic => ({ kind: "log", occurredAt: at, level: "info", message, route: null, traceId: null });
const names = (batches: ReturnType<typeof cutBatches>) =>
  batches.map((b) => [b.events.map((e) => e.name), b.telemetry.map((d) => (d as { message: string }).message)]);
const bytes = (value: unknown) => new TextEncoder().encode(JSON.stringify(value)).length;

describe("cutBatches", () => {
  it("drops a 70000-byte item and still sends the rest", () => {
    const batches = cutBatches([event("a"), event("huge", 70000), event("b")], [line("l1")], "dev", at);
    expect(names(batches)).toEqual([[["a", "b"], ["l1"]]]);
  });

  it("takes at most 20 of each kind per batch, events first", () => {
    const events = Array.from({ length: 25 }, (_, i) => event(`e${i}`));
    const lines = Array.from({ length: 22 }, (_, i) => line(`l${i}`));
    const batches = cutBatches(events, lines, "dev", at);
    expect(batches.map((b) => [b.events.length, b.telemetry.length])).toEqual([[20, 20], [5, 2]]);
    expect(batches[1]!.events[0]!.name).toBe("e20");
  });

  it("keeps every batch within 60000 bytes, counting each item's bytes plus one", () => {
    // Each event counts about 25000 bytes: two fit with the 200-byte allowance, and a small line still fits beside them.
    const events = ["a", "b", "c", "d", "e"].map((name) => event(name, 25000));
    const batches = cutBatches(events, [line("after")], "dev", at);
    expect(names(batches)).toEqual([[["a", "b"], ["after"]], [["c", "d"], []], [["e"], []]]);
    for (const batch of batches) expect(bytes(batch)).toBeLessThan(60000);
  });

  it("sends an item that fills a batch on its own, and counts multi-byte characters as bytes", () => {
    const base = bytes(event("big", 0));
    const largest = event("big", 59800 - 1 - base);
    const over = { ...event("over"), props: { pad: "é".repeat(30000) } };
    const batches = cutBatches([largest, over, event("next")], [], "dev", at);
    expect(names(batches)).toEqual([[["big"], []], [["next"], []]]);
  });

  it("stamps each batch with the version and sending time, and gives nothing for empty queues", () => {
    expect(cutBatches([event("a")], [], "dev", at)).toEqual([{ version: "dev", sentAt: at, events: [event("a")], telemetry: [] }]);
    expect(cutBatches([], [], "dev", at)).toEqual([]);
  });
});
