// The desktop program around the real web application against a real server:
// the page reaches the API from the app-private origin (CORS and the policy
// both have to let it through), shows the desktop sign-in when nobody is
// signed in, and the signed-in layout once the keychain holds a session token.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { waitFor } from '../harness/desktop_session.js';
import { keepSignedIn, startWebApplicationWindow } from '../harness/web_application_window.js';

const bodyText = (driver) => driver.executeScript('return document.body.innerText');

test('the web application in the window signs in with a kept session token', { timeout: 180000 }, async (t) => {
  const { desktop, server, driver } = await startWebApplicationWindow(t);

  await waitFor('the desktop sign-in page', async () => /Sign in with your browser/.test(await bodyText(driver)));
  assert.doesNotMatch(await bodyText(driver), /couldn't load|Could not reach the server/);
  assert.match(server.log(), /GET \/api\/iam\/me 200/, 'the page asked the server who is signed in');

  await keepSignedIn(desktop, server, 'desk@example.com');
  await driver.navigate().refresh();
  await waitFor('the signed-in dashboard', () =>
    driver.executeScript('return document.querySelector("h1")?.textContent === "Modules" && !!document.querySelector("nav")'),
  { timeoutMs: 30000 });
  assert.doesNotMatch(server.log(), /\/api\/iam\/me 401/);
});
