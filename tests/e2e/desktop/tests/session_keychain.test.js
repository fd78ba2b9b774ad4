// The session token in the Secret Service: read, kept, refused, forgotten,
// and still there after the program restarts.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { rm } from 'node:fs/promises';
import { startDesktopSession } from '../harness/desktop_session.js';
import { callCommand } from '../harness/page_bridge.js';
import { lookUpSecret, startSecretService } from '../harness/secret_service.js';

const appId = process.env.MORVANTILE_IT_APP_ID ?? 'app.morvantile.desktop';
const item = { service: appId, username: 'session' };
const ok = (value) => ({ ok: true, value });
const refused = { ok: false, error: 'not a session token' };

async function startWithKeychain(t) {
  const desktop = await startDesktopSession({ driven: false });
  t.after(() => desktop.close());
  await startSecretService(desktop);
  await desktop.drive([]);
  return desktop;
}

// Quits the driven program the way the page does and starts it again under a
// new WebDriver session.
async function restart(desktop) {
  assert.deepEqual(await callCommand(desktop.driver, 'quit', {}), ok(null));
  assert.equal(await desktop.programExit(), 0);
  await desktop.driver.quit().catch(() => {}); // its window is already gone
  desktop.driver = null;
  await rm(desktop.statusFile);
  await desktop.drive([]);
}

test('session_token is null until a token is kept and again after forgetting; forgetting twice succeeds', { timeout: 120000 }, async (t) => {
  const desktop = await startWithKeychain(t);
  const call = (name, args) => callCommand(desktop.driver, name, args);

  assert.deepEqual(await call('session_token'), ok(null));
  assert.deepEqual(await call('forget_session_token'), ok(null), 'forgetting with no item succeeds');
  assert.deepEqual(await call('keep_session_token', { token: 'tok-1_first' }), ok(null));
  assert.deepEqual(await call('session_token'), ok('tok-1_first'));
  assert.equal(await lookUpSecret(desktop, item), 'tok-1_first', 'the item is the service and user session');
  assert.deepEqual(await call('keep_session_token', { token: 'tok-2_second' }), ok(null));
  assert.deepEqual(await call('session_token'), ok('tok-2_second'), 'keeping again replaces the token');

  assert.deepEqual(await call('forget_session_token'), ok(null));
  assert.deepEqual(await call('forget_session_token'), ok(null));
  assert.deepEqual(await call('session_token'), ok(null));
  assert.equal(await lookUpSecret(desktop, item), null, 'the item is gone from the keychain');

  const log = await desktop.logText();
  assert.doesNotMatch(log, /tok-[12]_/, 'no token is logged');
});

test('a malformed token is refused and leaves the kept one in place', { timeout: 120000 }, async (t) => {
  const desktop = await startWithKeychain(t);
  const call = (name, args) => callCommand(desktop.driver, name, args);

  assert.deepEqual(await call('keep_session_token', { token: 'kept-token' }), ok(null));
  for (const token of ['', 'with space', 'A'.repeat(257), 'dotted.token']) {
    assert.deepEqual(await call('keep_session_token', { token }), refused, JSON.stringify(token));
  }
  assert.deepEqual(await call('session_token'), ok('kept-token'));
  assert.deepEqual(await call('keep_session_token', { token: 'A'.repeat(256) }), ok(null));
  assert.deepEqual(await call('session_token'), ok('A'.repeat(256)));
});

test('the kept token survives a restart of the program', { timeout: 150000 }, async (t) => {
  const desktop = await startWithKeychain(t);
  assert.deepEqual(await callCommand(desktop.driver, 'keep_session_token', { token: 'survives_restarts-42' }), ok(null));
  await restart(desktop);
  assert.deepEqual(await callCommand(desktop.driver, 'session_token'), ok('survives_restarts-42'));
});
