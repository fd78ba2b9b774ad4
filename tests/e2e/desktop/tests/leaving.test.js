// Leaving: the window hides at once, the page is told `quitting`, and the
// process exits with status 0 about a second later, whether the window was
// closed from the window manager or the page called `quit`.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { startDesktopSession, waitFor, webOrigin } from '../harness/desktop_session.js';
import { startLoopbackHttpServer } from '../harness/loopback_http_server.js';
import { callCommand } from '../harness/page_bridge.js';

const ways = [
  {
    name: 'the window manager closes the window',
    async leave(desktop) {
      const [window] = await desktop.visibleWindows();
      await desktop.requestWindowClose(window.id);
    },
  },
  {
    name: 'the page calls quit',
    async leave(desktop) {
      assert.deepEqual(await callCommand(desktop.driver, 'quit', {}), { ok: true, value: null }, 'quit answers null before the exit');
    },
  },
];

for (const way of ways) {
  test(`leaving when ${way.name}`, { timeout: 120000 }, async (t) => {
    // The page reports `quitting` to the web origin, which outlives the program.
    const webOriginServer = await startLoopbackHttpServer(Number(new URL(webOrigin).port));
    t.after(() => webOriginServer.close());
    const desktop = await startDesktopSession();
    t.after(() => desktop.close());
    await desktop.driver.executeScript(
      `const origin = arguments[0];
       window.__MORVANTILE_SHELL__.listen('quitting', ({ payload }) =>
         fetch(origin + '/quitting?payload=' + encodeURIComponent(JSON.stringify(payload))));`,
      webOrigin,
    );
    assert.equal((await desktop.visibleWindows()).length, 1);

    const leftAt = Date.now();
    await way.leave(desktop);
    assert.equal(await desktop.windowHiddenWhileRunning(), true, 'the window hides before the program ends');
    await waitFor('the page to report quitting', () => webOriginServer.requests.some((r) => r.url.startsWith('/quitting')), { timeoutMs: 5000 });
    const status = await desktop.programExit(10000);
    const elapsed = Date.now() - leftAt;

    assert.equal(status, 0, await desktop.programOutput());
    assert.ok(elapsed >= 900, `the page had about a second before the exit (${elapsed} ms)`);
    const reports = webOriginServer.requests.filter((r) => r.url.startsWith('/quitting')).map((r) => Object.fromEntries(new URL(r.url, webOrigin).searchParams));
    assert.deepEqual(reports, [{ payload: 'null' }], 'quitting came once, with a null payload');
  });
}
