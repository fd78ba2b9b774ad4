// A second start delivers a morvantile:// link only when the link is its one
// argument; with more arguments it just brings the window to the front. A
// pending sign-in makes delivery visible: its link becomes the `sign-in` event.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { startDesktopSession, waitFor } from '../harness/desktop_session.js';
import { callCommand, listenTo, receivedEvents } from '../harness/page_bridge.js';

test('only a lone link argument is delivered to the running copy', { timeout: 120000 }, async (t) => {
  const desktop = await startDesktopSession();
  t.after(() => desktop.close());
  await listenTo(desktop.driver, 'sign-in');
  assert.deepEqual(await callCommand(desktop.driver, 'start_sign_in', {}), { ok: true, value: null });
  const signInPage = new URL(await waitFor('the sign-in page in the browser', async () => (await desktop.openedUrls())[0]));
  const link = (code) => `morvantile://auth?code=${code}&state=${encodeURIComponent(signInPage.searchParams.get('state'))}`;

  const handOvers = [
    [link('before-another-argument'), 'another-argument'],
    ['an-argument', link('after-an-argument')],
    [link('one'), link('two')],
    [link('lone')],
  ];
  for (const args of handOvers) {
    const second = await desktop.runProgram(args);
    assert.equal(second.code, 0, `${JSON.stringify(args)}: ${second.output}`);
  }
  // Hand-overs are handled in order, so the lone link's event comes after any other.
  await waitFor('the delivered link', async () => (await receivedEvents(desktop.driver, 'sign-in')).length > 0);
  assert.deepEqual((await receivedEvents(desktop.driver, 'sign-in')).map((handOff) => handOff.code), ['lone']);
  assert.equal((await desktop.visibleWindows()).length, 1);
});
