// The desktop program around the real web application against a real server:
// the page reaches the API from the app-private origin (CORS and the policy
// both have to let it through), shows the desktop sign-in when nobody is
// signed in, and the signed-in layout once the keychain holds a session token.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { startDesktopSession, waitFor, webApplicationProgramPath } from '../harness/desktop_session.js';
import { callCommand } from '../harness/page_bridge.js';
import { startSecretService } from '../harness/secret_service.js';
import { desktopSessionToken, startApiServer } from '../harness/api_server.js';

const bodyText = (driver) => driver.executeScript('return document.body.innerText');

test('the web application in the window signs in with a kept session token', { timeout: 180000 }, async (t) => {
  const desktop = await startDesktopSession({
    driven: false,
    program: webApplicationProgramPath,
    ready: '!!document.querySelector("main, h1")',
  });
  t.after(() => desktop.close());
  await startSecretService(desktop);
  const server = await startApiServer(desktop);
  await desktop.drive([]);
  const { driver } = desktop;

  await waitFor('the desktop sign-in page', async () => /Sign in with your browser/.test(await bodyText(driver)));
  assert.doesNotMatch(await bodyText(driver), /couldn't load|Could not reach the server/);
  assert.match(server.log(), /GET \/api\/iam\/me 200/, 'the page asked the server who is signed in');

  const token = await desktopSessionToken(server, 'desk@example.com');
  assert.deepEqual(await callCommand(driver, 'keep_session_token', { token }), { ok: true, value: null });
  await driver.navigate().refresh();
  await waitFor('the signed-in dashboard', () =>
    driver.executeScript('return document.querySelector("h1")?.textContent === "Modules" && !!document.querySelector("nav")'),
  { timeoutMs: 30000 });
  assert.doesNotMatch(server.log(), /\/api\/iam\/me 401/);
});
