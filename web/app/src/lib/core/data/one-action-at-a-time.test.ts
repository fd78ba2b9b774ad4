import { describe, expect, it } from 'vitest';
import { createRoot } from 'solid-js';
import { createOneActionAtATime } from './one-action-at-a-time';

describe('one action at a time', () => {
  it('ignores a press while an action runs, keeps the failure, and clears it on the next action', async () => {
    const actions = createRoot(() => createOneActionAtATime());
    let finish!: () => void;
    const ran: string[] = [];
    const first = actions.run(() => new Promise<void>((done) => { ran.push('first'); finish = done; }));
    await actions.run(async () => { ran.push('second'); });
    expect([actions.busy(), ran]).toEqual([true, ['first']]);
    finish();
    await first;
    expect(actions.busy()).toBe(false);

    await actions.run(async () => { throw new Error('The server is unavailable.'); });
    expect([actions.busy(), actions.failure()]).toEqual([false, 'The server is unavailable.']);
    await actions.run(async () => undefined);
    expect(actions.failure()).toBe('');
  });
});
