import { describe, expect, it } from 'vitest';
import { MAX_EXPORT_REREADS, pollPendingExport } from './export-polling';

/** Runs the poller on a hand-driven clock and records each wait it asks for. */
function drive(options: { pendingUntilRead?: number; stopAfter?: number }) {
  const waits: number[] = [];
  let due: (() => void) | null = null;
  let reads = 0;
  let exhausted = false;
  const stop = pollPendingExport({
    pending: () => options.pendingUntilRead === undefined || reads < options.pendingUntilRead,
    reread: async () => { reads++; },
    exhausted: () => (exhausted = true),
    setTimer: (run, ms) => { waits.push(ms); due = run; return waits.length; },
    clearTimer: () => (due = null),
  });
  return {
    waits,
    get reads() { return reads; },
    get exhausted() { return exhausted; },
    async runAll() {
      for (let step = 0; step < 200 && due; step++) {
        if (options.stopAfter !== undefined && reads >= options.stopAfter) stop();
        const run = due as (() => void) | null;
        due = null;
        run?.();
        await new Promise((resolve) => setTimeout(resolve, 0));
      }
    },
  };
}

describe('pending export polling', () => {
  it('waits 2000 × 1.5^n ms up to 15000, for 90 re-reads, then offers to check again', async () => {
    const poll = drive({});
    await poll.runAll();
    expect(poll.waits.slice(0, 7)).toEqual([2000, 3000, 4500, 6750, 10125, 15000, 15000]);
    expect(poll.waits).toHaveLength(MAX_EXPORT_REREADS);
    expect(poll.reads).toBe(90);
    expect(poll.exhausted).toBe(true);
  });

  it('stops as soon as the export is no longer pending', async () => {
    const poll = drive({ pendingUntilRead: 3 });
    await poll.runAll();
    expect(poll.reads).toBe(3);
    expect(poll.exhausted).toBe(false);
  });

  it('stops when the page stops it', async () => {
    const poll = drive({ stopAfter: 2 });
    await poll.runAll();
    expect(poll.reads).toBe(2);
    expect(poll.exhausted).toBe(false);
  });
});
