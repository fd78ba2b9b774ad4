// The whole desktop sign-in against a real server: the window's "Sign in with
// your browser" opens the approval page in a real headless Chromium acting as
// the system browser; the person signs in there through the e-mailed link and
// presses "Open the app"; the morvantile:// address the browser is sent to is
// handed to a second start of the program, as the desktop environment does.
// The window then shows the dashboard, the keychain holds the token across a
// restart, and signing out removes it.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { rm } from 'node:fs/promises';
import path from 'node:path';
import { promisify } from 'node:util';
import wd from 'selenium-webdriver';
import { waitFor } from '../harness/desktop_session.js';
import { callCommand } from '../harness/page_bridge.js';
import { lookUpSecret } from '../harness/secret_service.js';
import { signInLinkFor } from '../harness/api_server.js';
import { startWebApplicationWindow } from '../harness/web_application_window.js';

const appId = process.env.MORVANTILE_IT_APP_ID ?? 'app.morvantile.desktop';
const keychainItem = { service: appId, username: 'session' };
const email = 'through-the-browser@example.com';

const bodyText = (driver) => driver.executeScript('return document.body.innerText');
const button = (driver, name) => driver.findElement(wd.By.xpath(`//button[normalize-space()='${name}']`));
const showsDashboard = (driver) =>
  driver.executeScript('return document.querySelector("h1")?.textContent === "Modules" && !!document.querySelector("nav")');

async function restart(desktop) {
  assert.deepEqual(await callCommand(desktop.driver, 'quit', {}), { ok: true, value: null });
  assert.equal(await desktop.programExit(), 0);
  await desktop.driver.quit().catch(() => {}); // its window is already gone
  desktop.driver = null;
  await rm(desktop.statusFile);
  await desktop.drive([]);
}

// First-run setup done, so a finished sign-in lands on the dashboard.
function finishSetup(server) {
  return promisify(execFile)('sqlite3', ['-cmd', '.timeout 5000', path.join(server.dataDir, 'morvantile.db'),
    `INSERT INTO onboarding_states (account_id, completed_at) SELECT id, '2026-01-01T00:00:00.000Z' FROM accounts WHERE email = '${email}'`]);
}

test('signing in through the system browser, staying signed in across a restart, and signing out', { timeout: 240000 }, async (t) => {
  const { desktop, server, driver } = await startWebApplicationWindow(t, { systemBrowser: 'headless-chromium' });

  await waitFor('the desktop sign-in page', async () => /Sign in with your browser/.test(await bodyText(driver)));
  await button(driver, 'Sign in with your browser').click();
  await waitFor('the waiting state', async () => /Finish signing in in your browser, then come back here\./.test(await bodyText(driver)));

  // In the system browser: not signed in there yet, so the approval page sends the person through /login first.
  const browser = await desktop.browser.connect();
  const page = await waitFor('the approval page in the browser', () =>
    browser.contexts().flatMap((context) => context.pages()).find((each) => /\/(login|desktop\/sign-in)/.test(each.url())));
  await page.waitForURL(/\/login\?next=%2Fdesktop%2Fsign-in%3Fchallenge%3D/);
  await page.getByLabel('Email').fill(email);
  await page.getByRole('button', { name: 'Email me a sign-in link' }).click();
  await page.goto(await signInLinkFor(server));
  await page.waitForURL(/\/desktop\/sign-in\?challenge=[\w-]{43}&state=[\w-]{43}$/);
  await page.getByText(`will be signed in as ${email}.`).waitFor();
  await finishSetup(server);

  const [handedOver] = await Promise.all([
    page.waitForRequest((request) => request.url().startsWith('morvantile:')),
    page.getByRole('button', { name: 'Open the app', exact: true }).click(),
  ]);
  const link = handedOver.url();
  assert.match(link, /^morvantile:\/\/auth\?code=[\w-]+&state=[\w-]{43}$/);
  const second = await desktop.runProgram([link]);
  assert.equal(second.code, 0, `the second start hands the link over and exits: ${second.output}`);

  await waitFor('the signed-in dashboard in the window', () => showsDashboard(driver), { timeoutMs: 30000 });
  const kept = await callCommand(driver, 'session_token', {});
  assert.equal(kept.ok, true);
  assert.match(kept.value, /^[A-Za-z0-9_-]{1,256}$/);
  assert.equal(await lookUpSecret(desktop, keychainItem), kept.value, 'the keychain holds the session token');
  assert.doesNotMatch(await desktop.logText(), new RegExp(kept.value), 'the token is never logged');

  await restart(desktop);
  await waitFor('the dashboard after the restart', () => showsDashboard(desktop.driver), { timeoutMs: 30000 });

  await desktop.driver.get(desktop.appUrl('/account'));
  await waitFor('the account page', async () => /End this session on this device\./.test(await bodyText(desktop.driver)));
  await button(desktop.driver, 'Sign out').click();
  await waitFor('the sign-in page after signing out', async () => /Sign in with your browser/.test(await bodyText(desktop.driver)));
  assert.deepEqual(await callCommand(desktop.driver, 'session_token', {}), { ok: true, value: null });
  assert.equal(await lookUpSecret(desktop, keychainItem), null, 'the keychain item is gone');
});
