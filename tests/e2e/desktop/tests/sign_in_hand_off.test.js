// The desktop sign-in hand-off in the real program: start_sign_in opens the
// approval page in the system browser, and the sign-in link that a second
// start hands over reaches the page as the `sign-in` event, once.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { chmod, mkdir, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { delay, startDesktopSession, waitFor, webOrigin } from '../harness/desktop_session.js';
import { callCommand, listenTo, receivedEvents } from '../harness/page_bridge.js';

const s256 = (verifier) => createHash('sha256').update(verifier, 'ascii').digest('base64url');

async function startSignIn(desktop) {
  const before = (await desktop.openedUrls()).length;
  assert.deepEqual(await callCommand(desktop.driver, 'start_sign_in', {}), { ok: true, value: null });
  const opened = await waitFor('the approval page in the browser', async () => (await desktop.openedUrls())[before]);
  const address = new URL(opened);
  assert.equal(`${address.origin}${address.pathname}`, `${webOrigin}/desktop/sign-in`);
  assert.deepEqual([...address.searchParams.keys()], ['challenge', 'state']);
  const challenge = address.searchParams.get('challenge');
  const state = address.searchParams.get('state');
  assert.match(challenge, /^[A-Za-z0-9_-]{43}$/);
  assert.match(state, /^[A-Za-z0-9_-]{43}$/);
  return { challenge, state };
}

async function openLink(desktop, link) {
  const second = await desktop.runProgram([link]);
  assert.equal(second.code, 0, `the second start hands over and exits: ${second.output}`);
}

test('a sign-in link for the pending sign-in reaches the page with the code and verifier, once', { timeout: 150000 }, async (t) => {
  const desktop = await startDesktopSession();
  t.after(() => desktop.close());
  await listenTo(desktop.driver, 'sign-in');

  const { challenge, state } = await startSignIn(desktop);
  await openLink(desktop, `morvantile://auth?code=not-this-one&state=${state.slice(0, 42)}x`);
  await openLink(desktop, `morvantile://open?code=not-this-one&state=${state}`);
  await openLink(desktop, `morvantile://auth?code=one.time.code&state=${state}`);
  await openLink(desktop, `morvantile://auth?code=one-time_Code7&state=${state}`);

  const [handOff] = await waitFor('the sign-in event', async () => {
    const events = await receivedEvents(desktop.driver, 'sign-in');
    return events.length > 0 && events;
  });
  assert.deepEqual(Object.keys(handOff), ['code', 'codeVerifier', 'deviceName']);
  assert.equal(handOff.code, 'one-time_Code7');
  assert.equal(handOff.deviceName, 'Morvantile for Linux');
  assert.equal(s256(handOff.codeVerifier), challenge, 'the verifier is the one the challenge was made from');

  await openLink(desktop, `morvantile://auth?code=one-time_Code7&state=${state}`);
  await delay(1500);
  assert.equal((await receivedEvents(desktop.driver, 'sign-in')).length, 1, 'the same link again does nothing');
  assert.doesNotMatch(await desktop.logText(), /\[WARN\]/, 'ignored links log nothing');
  assert.doesNotMatch(await desktop.logText(), new RegExp(handOff.codeVerifier), 'the verifier is never logged');
});

test('a new start_sign_in replaces the pending one, so the earlier link is ignored', { timeout: 150000 }, async (t) => {
  const desktop = await startDesktopSession();
  t.after(() => desktop.close());
  await listenTo(desktop.driver, 'sign-in');

  const first = await startSignIn(desktop);
  const second = await startSignIn(desktop);
  assert.notEqual(first.state, second.state);
  await openLink(desktop, `morvantile://auth?code=firstcode&state=${first.state}`);
  await openLink(desktop, `morvantile://auth?code=secondcode&state=${second.state}`);
  const events = await waitFor('the sign-in event', async () => {
    const received = await receivedEvents(desktop.driver, 'sign-in');
    return received.length > 0 && received;
  });
  await delay(500);
  assert.deepEqual((await receivedEvents(desktop.driver, 'sign-in')).map((e) => e.code), ['secondcode']);
  assert.equal(s256(events[0].codeVerifier), second.challenge);
});

test("start_sign_in without a system browser fails with the opener's error text", { timeout: 150000 }, async (t) => {
  const desktop = await startDesktopSession({ systemBrowser: false });
  t.after(() => desktop.close());
  const answer = await callCommand(desktop.driver, 'start_sign_in', {});
  assert.equal(answer.ok, false);
  assert.notEqual(answer.error.trim(), '', 'the opener says why');
  assert.doesNotMatch(answer.error, /^keychain:/);
});

test('links still reach the page when registering them with the desktop fails', { timeout: 150000 }, async (t) => {
  const desktop = await startDesktopSession({ driven: false });
  t.after(() => desktop.close());
  // A desktop database tool that always fails, found before the real one.
  const tools = path.join(desktop.root, 'failing-tools');
  await mkdir(tools);
  await writeFile(path.join(tools, 'update-desktop-database'), '#!/bin/sh\necho "database is read-only" >&2\nexit 3\n');
  await chmod(path.join(tools, 'update-desktop-database'), 0o755);
  desktop.env.PATH = `${tools}:${desktop.env.PATH}`;
  await desktop.drive([]);
  await listenTo(desktop.driver, 'sign-in');

  await waitFor('the registration warning', async () =>
    /\[WARN\] couldn't register morvantile:\/\/ links: update-desktop-database: .*database is read-only/.test(await desktop.logText()));
  const { state } = await startSignIn(desktop);
  await openLink(desktop, `morvantile://auth?code=still-works&state=${state}`);
  const events = await waitFor('the sign-in event', async () => {
    const received = await receivedEvents(desktop.driver, 'sign-in');
    return received.length > 0 && received;
  });
  assert.equal(events[0].code, 'still-works');
});
