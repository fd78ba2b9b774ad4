import { describe, expect, it } from 'vitest';
import { sameSettings } from './same-settings';
import { createSettingsWriter, type Settings } from './settings-writer';

type Send = { settings: Settings; settle: (ok: boolean) => void };

/** A writer whose saves wait until the test settles them, in the order they were sent. */
function writerWithManualSends() {
  const sends: Send[] = [];
  const writer = createSettingsWriter<Settings>(
    (settings) =>
      new Promise((resolve, reject) => {
        sends.push({ settings, settle: (ok) => (ok ? resolve(settings) : reject(new Error('The server refused this request.'))) });
      }),
  );
  return { writer, sends };
}

const flush = () => new Promise((resolve) => setTimeout(resolve, 0));
const account = (id: string, settings: Settings) => ({ id, settings });

describe('shared settings writer', () => {
  it('sends changes one after another; when the first fails and the second succeeds, the second shows', async () => {
    const { writer, sends } = writerWithManualSends();
    const a = account('a', { notes: { sort: 'name' }, hiddenApps: [] });
    writer.accountRead(a);

    const first = writer.change(a, (copy) => ((copy.hiddenApps as string[]).push('timers')));
    const second = writer.change(a, (copy) => ((copy.notes as { sort: string }).sort = 'updated'));
    await flush();
    // The second save waits for the first.
    expect(sends).toHaveLength(1);
    // Both changes show at once, the second built on the first.
    expect(writer.shown(a)).toEqual({ notes: { sort: 'updated' }, hiddenApps: ['timers'] });

    sends[0]!.settle(false);
    await expect(first).rejects.toThrow('The server refused this request.');
    await flush();
    expect(sends).toHaveLength(2);
    expect(sends[1]!.settings).toEqual({ notes: { sort: 'updated' }, hiddenApps: ['timers'] });
    // The first failure did not drop the newer change.
    expect(writer.shown(a)).toEqual({ notes: { sort: 'updated' }, hiddenApps: ['timers'] });

    sends[1]!.settle(true);
    await second;
    expect(writer.shown(a)).toEqual({ notes: { sort: 'updated' }, hiddenApps: ['timers'] });
    // The account read again with new settings replaces the pending copy.
    const reread = account('a', { notes: { sort: 'updated' }, hiddenApps: ['timers'], timers: {} });
    writer.accountRead(reread);
    expect(writer.shown(reread)).toEqual(reread.settings);
  });

  it('never changes the settings it was given, and drops the copy when the last read already holds it', async () => {
    const { writer, sends } = writerWithManualSends();
    const settings = { navigation: { order: ['notes'] } };
    const a = account('a', settings);
    writer.accountRead(a);
    const saving = writer.change(a, (copy) => ((copy.navigation as { order: string[] }).order = ['notes']));
    expect(settings).toEqual({ navigation: { order: ['notes'] } });
    await flush();
    sends[0]!.settle(true);
    await saving;
    // Same settings as read: nothing pending, the account's own object shows.
    expect(writer.shown(a)).toBe(settings);
  });

  it('a failed save with no newer change shows the server settings again and reaches the caller', async () => {
    const { writer, sends } = writerWithManualSends();
    const a = account('a', { hiddenApps: [] });
    writer.accountRead(a);
    const saving = writer.change(a, (copy) => ((copy.hiddenApps as string[]).push('notes')));
    expect(writer.shown(a)).toEqual({ hiddenApps: ['notes'] });
    await flush();
    sends[0]!.settle(false);
    await expect(saving).rejects.toThrow();
    expect(writer.shown(a)).toEqual({ hiddenApps: [] });
  });

  it("never shows another account's pending copy", async () => {
    const { writer } = writerWithManualSends();
    const a = account('a', { hiddenApps: [] });
    const b = account('b', { hiddenApps: ['chats'] });
    void writer.change(a, (copy) => ((copy.hiddenApps as string[]).push('notes')));
    expect(writer.shown(b)).toEqual({ hiddenApps: ['chats'] });
    expect(writer.shown(null)).toEqual({});
  });
});

describe('settings comparison', () => {
  it.each([
    [{ a: 1, b: undefined }, { a: 1 }, true],
    [{ a: { b: [1, 2] } }, { a: { b: [1, 2] } }, true],
    [{ a: [1, 2] }, { a: [2, 1] }, false],
    [{ a: null }, {}, false],
    [{ a: [] }, { a: {} }, false],
    [{ a: 1 }, { a: '1' }, false],
  ])('%j and %j: %j', (left, right, same) => {
    expect(sameSettings(left, right)).toBe(same);
    expect(sameSettings(right, left)).toBe(same);
  });
});
