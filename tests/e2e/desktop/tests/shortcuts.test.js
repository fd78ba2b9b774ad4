// Keyboard shortcuts in the desktop window: the application commands answer
// their default keys as real key presses through WebKitWebDriver, a shortcut
// rebound on the shortcuts page takes over from the old one (after a reload
// too), typing in a field never runs a command, and the page refuses to
// record a key that the window keeps.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import wd from 'selenium-webdriver';
import { waitFor } from '../harness/desktop_session.js';
import { keepSignedIn, startWebApplicationWindow } from '../harness/web_application_window.js';

const { Key } = wd;

const pathname = (driver) => driver.executeScript('return location.pathname');
const dialogOpen = (driver, name) =>
  driver.executeScript('return [...document.querySelectorAll("[role=dialog]")].some((d) => d.textContent.includes(arguments[0]))', name);

// Puts focus where a user's would be after clicking the page background: on `main`, outside every text field.
const focusPage = (driver) =>
  driver.executeScript('const main = document.querySelector("main"); main.tabIndex = -1; main.focus(); return document.activeElement === main');

// Presses keys one after another as real key presses, in one WebDriver command so that a slow
// machine cannot outwait a pending sequence; each entry is a key or a chord (modifiers first).
function press(driver, ...strokes) {
  let actions = driver.actions({ async: true });
  for (const stroke of strokes) {
    const keys = Array.isArray(stroke) ? stroke : [stroke];
    for (const key of keys) actions = actions.keyDown(key);
    for (const key of [...keys].reverse()) actions = actions.keyUp(key);
  }
  return actions.perform();
}

// The go-to sequences of the application commands and where each one leads.
const GO_SEQUENCES = [
  ['n', '/notes'], ['c', '/chats'], ['p', '/projects'], ['i', '/files'], ['d', '/diagrams'], ['s', '/schedule'],
  ['w', '/fitness'], ['e', '/nutrition'], ['m', '/metrics'], ['g', '/goals'], ['f', '/flashcards'], ['t', '/timers'],
];

// Notes, in the page, whether each key press that reaches the window was taken by a command (its default prevented).
const watchTakenKeys = (driver) => driver.executeScript(`
  window.takenKeys = [];
  window.addEventListener('keydown', (event) => setTimeout(() =>
    window.takenKeys.push({ key: event.key, ctrl: event.ctrlKey, taken: event.defaultPrevented })), true);
`);
const takenKeys = (driver) => driver.executeScript('return window.takenKeys.splice(0)');

// Clicks a button by its accessible name, again while the page replaces it under the click.
const clickButton = (driver, name) => waitFor(`a click on ${name}`, async () => {
  await driver.findElement(wd.By.css(`button[aria-label="${name}"]`)).click();
  return true;
}, { timeoutMs: 10000 });
const buttonShown = (driver, name) =>
  driver.executeScript('return [...document.querySelectorAll("button")].some((b) => (b.getAttribute("aria-label") ?? b.textContent.trim()) === arguments[0])', name);
const announced = (driver) => driver.executeScript('return document.querySelector("[data-announcer=polite]")?.textContent ?? ""');

test('application shortcuts in the window: default keys, a rebinding, and a key the window keeps', { timeout: 180000 }, async (t) => {
  const { desktop, server, driver } = await startWebApplicationWindow(t);
  const token = await keepSignedIn(desktop, server, 'keys@example.com');
  const signedIn = async () => {
    await waitFor('the signed-in layout', () => driver.executeScript('return !!document.querySelector("main") && !!document.querySelector("nav")'), { timeoutMs: 30000 });
    await watchTakenKeys(driver);
  };
  await driver.navigate().refresh();
  await signedIn();
  const keyboardSettings = async () => {
    const answer = await fetch(`${server.origin}/api/account`, { headers: { Authorization: `Bearer ${token}` } });
    return (await answer.json()).account.settings?.keyboard ?? {};
  };
  const go = async (second, path) => {
    assert.ok(await focusPage(driver), 'focus on the page, outside text fields');
    await press(driver, 'g', second);
    await waitFor(`g ${second} to open ${path}`, async () => (await pathname(driver)) === path, { timeoutMs: 10000 });
  };

  await t.test('? and the leader sequence open the shortcuts dialog; Escape closes it', async () => {
    for (const keys of [['?'], [[Key.CONTROL, ';'], '/']]) {
      assert.ok(await focusPage(driver));
      await press(driver, ...keys);
      await waitFor('the shortcuts dialog', () => dialogOpen(driver, 'Change shortcuts'), { timeoutMs: 10000 });
      await press(driver, Key.ESCAPE);
      await waitFor('the dialog to close', async () => !(await dialogOpen(driver, 'Change shortcuts')), { timeoutMs: 10000 });
    }
  });

  await t.test('G then a letter opens each app', async () => {
    // Each from the dashboard: apps that are not built yet show the not-found page, which has no shortcuts.
    for (const [second, path] of GO_SEQUENCES) {
      await go(second, path);
      await driver.navigate().back();
      await waitFor('the dashboard again', () => driver.executeScript('return location.pathname === "/" && document.querySelector("h1")?.textContent === "Modules"'), { timeoutMs: 10000 });
    }
    await go('n', '/notes');
    await go('h', '/');
  });

  await t.test('search and the command list take their keys from the window', async () => {
    assert.ok(await focusPage(driver));
    await takenKeys(driver);
    await press(driver, [Key.CONTROL, 'k'], [Key.CONTROL, Key.SHIFT, 'p'], [Key.CONTROL, 'b']);
    const chords = (await takenKeys(driver)).filter((press) => press.ctrl && !['Control', 'Shift'].includes(press.key));
    assert.deepEqual(chords.map(({ key, taken }) => [key.toLowerCase(), taken]), [['k', true], ['p', true], ['b', false]]);
  });

  await t.test('a rebound shortcut works and the old one does not, after a reload too', async () => {
    await driver.get(desktop.appUrl('/account/shortcuts'));
    await signedIn();
    await waitFor('the shortcuts page', () => buttonShown(driver, 'Remove G G from Go to Goals'), { timeoutMs: 15000 });
    await clickButton(driver, 'Add a shortcut for Go to Goals');
    await waitFor('the recorder to take focus', () => driver.executeScript('return document.activeElement?.placeholder === "Press keys…"'), { timeoutMs: 10000 });
    await press(driver, [Key.ALT, Key.SHIFT, 'o']);
    await waitFor('the recorded keys', () => driver.executeScript('return document.activeElement.value === "Alt+Shift+O"'), { timeoutMs: 10000 });
    await driver.findElement(wd.By.xpath('//button[normalize-space()="Save"]')).click();
    await waitFor('the new key on the page', () => buttonShown(driver, 'Remove Alt+Shift+O from Go to Goals'), { timeoutMs: 10000 });
    await clickButton(driver, 'Remove G G from Go to Goals');
    await waitFor('the account to keep only the new key', async () =>
      JSON.stringify((await keyboardSettings()).overrides?.['app.go.goals']) === '["alt+shift+o"]', { timeoutMs: 10000 });

    for (const round of ['before', 'after']) {
      if (round === 'after') {
        await driver.navigate().refresh();
        await signedIn();
        await waitFor('the kept key on the page', () => buttonShown(driver, 'Remove Alt+Shift+O from Go to Goals'), { timeoutMs: 15000 });
      }
      assert.ok(await focusPage(driver));
      await press(driver, 'g', 'g');
      await waitFor(`"That is not a shortcut" for G G ${round} the reload`, async () => /That is not a shortcut/.test(await announced(driver)), { timeoutMs: 10000 });
      assert.equal(await pathname(driver), '/account/shortcuts');
      assert.ok(await focusPage(driver));
      await press(driver, [Key.ALT, Key.SHIFT, 'o']);
      await waitFor(`Alt+Shift+O to open Goals ${round} the reload`, async () => (await pathname(driver)) === '/goals', { timeoutMs: 10000 });
      await driver.get(desktop.appUrl('/account/shortcuts'));
      await signedIn();
    }
  });

  await t.test('typing in the shortcut search never runs a command, and a slip still finds the command', async () => {
    const search = await driver.findElement(wd.By.css('input[type=search]'));
    await search.click();
    await press(driver, 'g', 'n', '?');
    assert.equal(await search.getAttribute('value'), 'gn?');
    assert.equal(await pathname(driver), '/account/shortcuts');
    assert.equal(await dialogOpen(driver, 'Change shortcuts'), false);
    // Emptied by keys, as a user would, so that the page hears the input.
    const empty = () => search.sendKeys(Key.chord(Key.CONTROL, 'a'), Key.BACK_SPACE);
    await empty();
    await search.sendKeys('go notse');
    const listed = () => driver.executeScript('return [...document.querySelectorAll("[data-command]")].map((row) => row.dataset.command)');
    await waitFor('only Go to Notes listed', async () => JSON.stringify(await listed()) === '["app.go.notes"]', { timeoutMs: 10000 });
    await empty();
    await waitFor('every command listed again', async () => (await listed()).length > 20, { timeoutMs: 10000 });
  });

  await t.test('Ctrl+W is refused on the shortcuts page and leaves the window open', async () => {
    await waitFor('the shortcuts page', () => buttonShown(driver, 'Add a shortcut for Search'), { timeoutMs: 15000 });
    await clickButton(driver, 'Add a shortcut for Search');
    await waitFor('the recorder to take focus', () => driver.executeScript('return document.activeElement?.placeholder === "Press keys…"'), { timeoutMs: 10000 });
    await press(driver, [Key.CONTROL, 'w']);
    await waitFor('the refusal', () => driver.executeScript(
      'return [...document.querySelectorAll("[role=status]")].some((s) => s.textContent === "The browser keeps this shortcut")'), { timeoutMs: 10000 });
    assert.equal(await driver.findElement(wd.By.xpath('//button[normalize-space()="Save"]')).isEnabled(), false);
    await press(driver, Key.ESCAPE);
    assert.ok(await focusPage(driver));
    await press(driver, [Key.CONTROL, 'w']);
    assert.equal((await desktop.visibleWindows()).length, 1, 'the window is still open');
    assert.equal(await pathname(driver), '/account/shortcuts');
  });
});
