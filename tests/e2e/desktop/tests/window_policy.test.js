// What may navigate inside the window: own addresses stay in the page (new
// windows become `navigate` events), web links go to the system browser, and
// everything else is dropped. No second window ever appears.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { startDesktopSession, waitFor, webOrigin } from '../harness/desktop_session.js';
import { listenTo, receivedEvents } from '../harness/page_bridge.js';

async function openDesktop(t) {
  const desktop = await startDesktopSession();
  t.after(() => desktop.close());
  await listenTo(desktop.driver, 'navigate');
  desktop.startUrl = await desktop.driver.getCurrentUrl();
  return desktop;
}

// Places a link on the page and clicks it with WebDriver (a real, trusted
// click). WebKitWebDriver does not hold modifier keys during a pointer click,
// so a click with Ctrl or Shift is dispatched from the page instead.
async function clickLink(driver, { href, target, modifier }) {
  const link = await driver.executeScript(
    `const [href, target] = arguments;
     const a = document.createElement('a');
     a.href = href; a.textContent = 'link under test'; a.id = 'link-under-test';
     if (target) a.target = target;
     document.getElementById('links').replaceChildren(a);
     return a;`,
    href,
    target ?? null,
  );
  if (!modifier) return link.click();
  await driver.executeScript(
    `const [link, modifier] = arguments;
     link.dispatchEvent(new MouseEvent('click', { bubbles: true, cancelable: true, composed: true, button: 0, [modifier]: true }));`,
    link,
    modifier,
  );
}

// Calls window.open from a button the test clicks, as a page does on a user's click.
async function openWindowFromClick(driver, address) {
  const button = await driver.executeScript(
    `const address = arguments[0];
     const button = document.createElement('button');
     button.textContent = 'open a window';
     button.addEventListener('click', () => window.open(address));
     document.getElementById('links').replaceChildren(button);
     return button;`,
    address,
  );
  await button.click();
}

// Waits until the system browser received `sentinel`, so that anything an
// earlier step would have opened has had its chance to arrive too.
async function openedUpTo(desktop, sentinel) {
  await openWindowFromClick(desktop.driver, sentinel);
  const opened = await waitFor(`${sentinel} to reach the system browser`, async () => {
    const urls = await desktop.openedUrls();
    return urls.includes(sentinel) && urls;
  });
  return opened.filter((url) => url !== sentinel);
}

async function assertOneWindowAt(desktop, url) {
  assert.equal((await desktop.driver.getAllWindowHandles()).length, 1, 'one webview window');
  assert.equal((await desktop.visibleWindows()).length, 1, 'one window on screen');
  assert.equal(await desktop.driver.getCurrentUrl(), url, 'the page did not move');
  assert.equal(await desktop.driver.executeScript('return window.firstPaintDone === true'), true, 'the page was not reloaded');
}

test('window.open of an own address becomes a navigate event with path, query and fragment', { timeout: 120000 }, async (t) => {
  const desktop = await openDesktop(t);
  const cases = [
    ['/notes/2a3b', '/notes/2a3b'],
    ['/schedule?day=2026-12-18', '/schedule?day=2026-12-18'],
    ['/docs/start#install', '/docs/start#install'],
    [desktop.appUrl('/goals/7?tab=history#latest'), '/goals/7?tab=history#latest'],
  ];
  for (const [address, expected] of cases) {
    await openWindowFromClick(desktop.driver, address);
    await waitFor(`navigate ${expected}`, async () => (await receivedEvents(desktop.driver, 'navigate')).includes(expected));
  }
  assert.deepEqual(await receivedEvents(desktop.driver, 'navigate'), cases.map(([, expected]) => expected));
  await assertOneWindowAt(desktop, desktop.startUrl);
  assert.deepEqual(await openedUpTo(desktop, 'https://sentinel.example/own'), [], 'nothing went to the system browser');
});

test('window.open of an outside address goes to the system browser', { timeout: 120000 }, async (t) => {
  const desktop = await openDesktop(t);
  const cases = ['https://example.com/page?q=1#top', 'http://example.org/plain', 'mailto:someone@example.com?subject=Hi'];
  for (const address of cases) await openWindowFromClick(desktop.driver, address);
  await waitFor('the system browser to receive every address', async () => (await desktop.openedUrls()).length === cases.length);
  assert.deepEqual((await desktop.openedUrls()).sort(), [...cases].sort());
  await assertOneWindowAt(desktop, desktop.startUrl);
  assert.deepEqual(await receivedEvents(desktop.driver, 'navigate'), []);
});

test('links: what opens outside, and what the page keeps', { timeout: 300000 }, async (t) => {
  const cases = [
    { name: 'the web origin\'s public address', link: { href: `${webOrigin}/notes` }, opened: [`${webOrigin}/notes`] },
    { name: 'an https link', link: { href: 'https://example.com/read' }, opened: ['https://example.com/read'] },
    { name: 'an https link with target _blank', link: { href: 'https://example.com/new', target: '_blank' }, opened: ['https://example.com/new'] },
    { name: 'a mailto link', link: { href: 'mailto:team@example.com' }, opened: ['mailto:team@example.com'] },
    { name: 'a plain tel link', link: { href: 'tel:+15550100' }, opened: [] },
    { name: 'a tel link with target _blank', link: { href: 'tel:+15550101', target: '_blank' }, opened: ['tel:+15550101'] },
    { name: 'a tel link clicked with Ctrl', link: { href: 'tel:+15550102', modifier: 'ctrlKey' }, opened: ['tel:+15550102'] },
    { name: 'a tel link clicked with Shift', link: { href: 'tel:+15550103', modifier: 'shiftKey' }, opened: ['tel:+15550103'] },
    { name: 'a data: link', link: { href: 'data:text/html,<p>elsewhere</p>' }, opened: [] },
    { name: 'a file: link', link: { href: 'file:///etc/hostname' }, opened: [] },
  ];
  for (const { name, link, opened } of cases) {
    await t.test(name, { timeout: 60000 }, async (t) => {
      const desktop = await openDesktop(t);
      await clickLink(desktop.driver, link);
      assert.deepEqual(await openedUpTo(desktop, 'https://sentinel.example/after-click'), opened);
      await assertOneWindowAt(desktop, desktop.startUrl);
    });
  }
});

test('a data: address set from script is cancelled and nothing opens', { timeout: 120000 }, async (t) => {
  const desktop = await openDesktop(t);
  await desktop.driver.executeScript('location.href = "data:text/html,<p>elsewhere</p>"');
  assert.deepEqual(await openedUpTo(desktop, 'https://sentinel.example/after-data'), []);
  await assertOneWindowAt(desktop, desktop.startUrl);
});
