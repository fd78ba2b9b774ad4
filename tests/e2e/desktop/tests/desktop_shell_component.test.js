// The page's desktop shell component in the real window: an own link is
// routed inside the page (no new page load), so is an own address the shell
// sends back as `navigate` from window.open, a same-origin link marked
// external goes to the shell's navigation handler, which loads the entry page
// again, and closing the window (the shell's `quitting`) runs the page's
// pagehide listeners once before the program ends.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import wd from 'selenium-webdriver';
import { waitFor } from '../harness/desktop_session.js';
import { keepSignedIn, startWebApplicationWindow } from '../harness/web_application_window.js';

// Puts a link into the page and clicks it as a person would.
async function clickLink(driver, attributes) {
  await driver.executeScript(
    `const link = document.createElement('a');
     for (const [name, value] of Object.entries(arguments[0])) link.setAttribute(name, value);
     link.id = 'test-link';
     link.textContent = 'test link';
     link.style.cssText = 'position:fixed;top:0;left:0;z-index:100000;background:#fff;padding:8px';
     document.getElementById('test-link')?.remove();
     document.body.append(link);`,
    attributes,
  );
  await driver.findElement(wd.By.id('test-link')).click();
}

const pageState = (driver) =>
  driver.executeScript('return { path: location.pathname, sameDocument: window.sameDocument === true }');

test('own links route inside the page, external ones load again, and quitting sends pagehide once', { timeout: 180000 }, async (t) => {
  const { desktop, server, driver } = await startWebApplicationWindow(t);
  await keepSignedIn(desktop, server, 'links@example.com');
  await driver.navigate().refresh();
  await waitFor('the signed-in layout', () => driver.executeScript('return !!document.querySelector("nav") && !!document.querySelector("main h1")'), { timeoutMs: 30000 });

  await driver.executeScript('window.sameDocument = true');
  await clickLink(driver, { href: '/notes' });
  await waitFor('the notes route', async () => (await pageState(driver)).path === '/notes');
  assert.deepEqual(await pageState(driver), { path: '/notes', sameDocument: true }, 'routed without a page load');

  // A new window for an own address comes back from the shell as `navigate`.
  const entries = await driver.executeScript('return history.length');
  await driver.executeScript("window.open('/timers?from=window#top', '_blank')");
  await waitFor('the navigate event routed in the page', async () => (await pageState(driver)).path === '/timers');
  assert.deepEqual(
    await driver.executeScript('return [location.search + location.hash, window.sameDocument === true, history.length]'),
    ['?from=window#top', true, entries + 1],
  );
  assert.equal((await desktop.visibleWindows()).length, 1, 'no second window');

  await clickLink(driver, { href: '/docs', rel: 'external' });
  await waitFor('the entry page loaded again at /docs', async () => {
    const state = await pageState(driver);
    return state.path === '/docs' && !state.sameDocument;
  });
  await waitFor('the page to render', () => driver.executeScript('return !!document.querySelector("nav")'), { timeoutMs: 30000 });

  // Each pagehide tells the server, which outlives the program.
  await driver.executeScript(
    `window.addEventListener('pagehide', () => fetch(arguments[0] + '/api/pagehide-probe', { mode: 'no-cors', keepalive: true }));`,
    server.origin,
  );
  const [window] = await desktop.visibleWindows();
  await desktop.requestWindowClose(window.id);
  assert.equal(await desktop.programExit(10000), 0);
  await waitFor('the page to report pagehide', () => /pagehide-probe/.test(server.log()), { timeoutMs: 5000 });
  assert.equal(server.log().match(/\/api\/pagehide-probe/g).length, 1, server.log());
});
