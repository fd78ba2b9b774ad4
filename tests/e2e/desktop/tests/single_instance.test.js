// Starting the program while it runs: the new process hands over and exits 0,
// the running window comes to the front, and no second window appears.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { startDesktopSession, waitFor } from '../harness/desktop_session.js';
import { callCommand } from '../harness/page_bridge.js';

async function assertSingleWindow(desktop) {
  assert.equal((await desktop.driver.getAllWindowHandles()).length, 1, 'one webview window');
  assert.equal((await desktop.visibleWindows()).length, 1, 'one window on screen');
}

test('a second start exits 0 and leaves one window', { timeout: 120000 }, async (t) => {
  const desktop = await startDesktopSession();
  t.after(() => desktop.close());
  await assertSingleWindow(desktop);

  for (const args of [[], ['some-file.txt'], ['morvantile://open/notes'], ['one', 'two', 'three']]) {
    const second = await desktop.startAgain(args);
    assert.deepEqual({ code: second.code, signal: second.signal }, { code: 0, signal: null }, `second start with ${JSON.stringify(args)}: ${second.output}`);
    await assertSingleWindow(desktop);
  }
  assert.equal(await desktop.driver.executeScript('return window.firstPaintDone === true'), true, 'the running page was not reloaded');
});

test('a second start during leaving shows the window again, and the program still exits 0', { timeout: 120000 }, async (t) => {
  const desktop = await startDesktopSession();
  t.after(() => desktop.close());

  assert.deepEqual(await callCommand(desktop.driver, 'quit', {}), { ok: true, value: null });
  await waitFor('the window to hide', async () => (await desktop.visibleWindows()).length === 0, { timeoutMs: 900 });
  const second = await desktop.startAgain([]);
  assert.equal(second.code, 0, second.output);
  assert.equal((await desktop.visibleWindows()).length, 1, 'the window is shown again');
  assert.equal(await desktop.programExit(), 0);
});
