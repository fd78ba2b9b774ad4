import { beforeEach, describe, expect, it, vi } from 'vitest';
import { installShellStandIn } from './shell-stand-in.test-support';

const warnings = vi.hoisted(() => [] as string[]);
const shown = vi.hoisted(() => [] as string[]);
vi.mock('../../lib/core/telemetry/log', () => ({
  log: { info: () => undefined, warn: (message: string) => warnings.push(message), error: () => undefined },
}));
vi.mock('./update-prompt', () => ({ showUpdatePrompt: () => shown.push('A new version is ready.') }));

// Each test is a new page life: the once-only guard starts afresh.
async function freshWatcher() {
  vi.resetModules();
  return import('./update-watcher');
}

describe('the desktop update watcher', () => {
  beforeEach(() => {
    shown.length = 0;
    warnings.length = 0;
  });

  it('subscribes before it asks, so an update found in between is not missed', async () => {
    const stand = installShellStandIn({ update_ready: () => false });
    const order: string[] = [];
    stand.shell.listen.mockImplementationOnce(async () => (order.push('listen'), () => undefined));
    stand.shell.invoke.mockImplementationOnce(async (command: string) => (order.push(command), false));
    await (await freshWatcher()).watchDesktopUpdates();
    expect(order).toEqual(['listen', 'update_ready']);
    expect(shown).toEqual([]);
  });

  it('shows one notice when the event arrives and update_ready also answers true', async () => {
    const stand = installShellStandIn({ update_ready: () => true });
    const { watchDesktopUpdates } = await freshWatcher();
    await watchDesktopUpdates();
    stand.emit('update-ready');
    stand.emit('update-ready');
    expect(shown).toEqual(['A new version is ready.']);
  });

  it('shows the notice when only the event arrives', async () => {
    const stand = installShellStandIn({ update_ready: () => false });
    await (await freshWatcher()).watchDesktopUpdates();
    expect(shown).toEqual([]);
    stand.emit('update-ready');
    expect(shown).toEqual(['A new version is ready.']);
  });

  it('logs a warning and shows nothing when the shell cannot be asked', async () => {
    installShellStandIn({ update_ready: () => Promise.reject('the updater is gone') });
    await (await freshWatcher()).watchDesktopUpdates();
    expect(warnings).toEqual(['Could not watch for updates: the updater is gone']);
    expect(shown).toEqual([]);
  });

  it('logs a warning when subscribing fails', async () => {
    const stand = installShellStandIn({ update_ready: () => true });
    stand.shell.listen.mockRejectedValueOnce('no events');
    await (await freshWatcher()).watchDesktopUpdates();
    expect(warnings).toEqual(['Could not watch for updates: no events']);
    expect(stand.calls).toEqual([]);
  });
});
