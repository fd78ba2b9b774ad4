// Notes in the desktop window keep every keystroke across a quit and a start:
// text typed by real key presses and the window closed at once (before the
// editor's own save delay) reaches the server during the shell's leaving
// second; text typed while the server is down survives the program's end (or
// its crash) in the webview's local storage and is saved when both come back;
// and the notes tree in the window makes folders and moves notes into them.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { rm } from 'node:fs/promises';
import wd from 'selenium-webdriver';
import { freeLoopbackPort, waitFor } from '../harness/desktop_session.js';
import { defaultWebOrigin, startApiServer } from '../harness/api_server.js';
import { keepSignedIn, startWebApplicationWindow } from '../harness/web_application_window.js';
import { startStallingProxy } from '../harness/stalling_proxy.js';

const { Key } = wd;

// A signed-in program around the real web application, with the server the
// test can stop and start again; `stallingNetwork` puts a proxy that can hold
// requests between the program and the server.
async function signedInDesktop(t, email, { stallingNetwork = false } = {}) {
  let proxy = null;
  // The page talks to the proxy on the web origin, which passes requests on to the server.
  const behindProxy = async (desktop) => {
    const server = await startApiServer(desktop, `http://127.0.0.1:${await freeLoopbackPort()}`);
    proxy = await startStallingProxy(Number(new URL(defaultWebOrigin).port), server.origin);
    t.after(() => proxy.close());
    return server;
  };
  const { desktop, server } = await startWebApplicationWindow(t, stallingNetwork ? { startServer: behindProxy } : {});
  const token = await keepSignedIn(desktop, server, email);
  return { desktop, server, proxy, api: apiAs(server, token) };
}

function apiAs(server, token) {
  return async (method, path, body) => {
    const answer = await fetch(`${server.origin}/api${path}`, {
      method,
      headers: { Authorization: `Bearer ${token}`, 'Content-Type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    if (!answer.ok) throw new Error(`${method} ${path} answered ${answer.status}: ${await answer.text()}`);
    return answer.json();
  };
}

// What the editor shows: the title field's value, the body's lines on screen, the
// word and character counts, the save status and whether restored edits are announced.
const shownNote = (driver) => driver.executeScript(`
  const body = document.querySelector('[aria-label="Note body"]');
  return body && {
    title: document.querySelector('input[aria-label="Note title"]').value,
    body: [...body.querySelectorAll('.cm-line')].map((line) => line.textContent).join('\\n'),
    counts: document.querySelector('.note-editor-counts')?.textContent,
    status: document.querySelector('.note-editor-status')?.textContent,
    restored: !!document.querySelector('.note-editor-restored'),
  };
`);
const countsOf = (body) => {
  const words = body.trim() === '' ? 0 : body.trim().split(/\s+/).length;
  return `${words.toLocaleString('en-US')} words · ${body.length.toLocaleString('en-US')} characters`;
};

// Waits until the editor shows the note saved with these title and counts, and answers what it shows.
async function shownSaved(driver, expected, restored) {
  const wanted = { title: expected.title, counts: countsOf(expected.body), status: 'Saved', restored };
  let shown;
  await waitFor('the saved note in the editor', async () => {
    shown = await shownNote(driver);
    return shown && Object.entries(wanted).every(([name, value]) => shown[name] === value);
  }).catch(() => {});
  const { body, ...rest } = shown ?? {};
  assert.deepEqual(rest, wanted);
  return body;
}

async function openNote(desktop, id) {
  await desktop.driver.get(desktop.appUrl(`/notes/${id}`));
  return waitFor('the note editor', () => shownNote(desktop.driver), { timeoutMs: 30000 });
}

// Real key presses at the end of the title field, then at the end of the body,
// each clicked first once it is in place. WebKit's automation does not order a
// click after key presses still on their way, so the body is clicked once the
// title shows every typed key.
async function typeIntoNote(driver, { title, body }) {
  const titleField = await driver.findElement(wd.By.css('input[aria-label="Note title"]'));
  const typedTitle = (await titleField.getAttribute('value')) + title;
  await focusByClick(driver, titleField);
  await driver.actions({ async: true }).keyDown(Key.END).keyUp(Key.END).sendKeys(title).perform();
  await waitFor('the typed title', async () => (await titleField.getAttribute('value')) === typedTitle, { intervalMs: 20 });
  await focusByClick(driver, await driver.findElement(wd.By.css('[aria-label="Note body"]')));
  await driver.actions({ async: true }).keyDown(Key.CONTROL).keyDown(Key.END).keyUp(Key.END).keyUp(Key.CONTROL).sendKeys(body).perform();
}

// Clicks a field until it has the focus: the editor's layout may still move when the note has just opened.
const focusByClick = (driver, field) => waitFor('a click to focus the field', async () => {
  await field.click();
  return driver.executeScript('return document.activeElement === arguments[0]', field);
});

// Closes the window the way the window manager's close button does and waits for the program's own exit.
async function closeWindow(desktop) {
  const [window] = await desktop.visibleWindows();
  await desktop.requestWindowClose(window.id);
  const status = await desktop.programExit(10000);
  await desktop.driver.quit().catch(() => {}); // its window is already gone
  desktop.driver = null;
  return status;
}

async function startAgain(desktop) {
  await rm(desktop.statusFile);
  await desktop.drive([]);
}

// Notes whose whole body fits in a keep-alive request, and one whose body is
// over that request's size, which the page sends as a plain request instead.
const QUICK_QUIT_NOTES = [
  { kind: 'a short note', body: 'Monday' },
  { kind: 'a note over the keep-alive size', body: `Monday ${'and the rest of the week '.repeat(2600)}`.trimEnd() },
];

for (const { kind, body } of QUICK_QUIT_NOTES) {
  test(`text typed in ${kind} and the window closed at once is saved, and shown after the next start`, { timeout: 150000 }, async (t) => {
    const { desktop, api } = await signedInDesktop(t, 'quick-quit@example.com');
    const created = await api('POST', '/notes', { folderId: null, title: 'Plan' });
    const note = await api('PATCH', `/notes/${created.id}`, { version: created.version, body });
    assert.equal((await openNote(desktop, note.id)).counts, countsOf(body));

    await typeIntoNote(desktop.driver, { title: ' for the week', body: `${Key.ENTER}Tuesday: café, “naïve” notes` });
    assert.equal(await closeWindow(desktop), 0, await desktop.programOutput());

    const expected = { title: 'Plan for the week', body: `${body}\nTuesday: café, “naïve” notes` };
    const stored = await api('GET', `/notes/${note.id}`);
    assert.deepEqual({ title: stored.title, body: stored.body }, expected, 'the server has every keystroke');
    assert.ok(stored.version > note.version);

    await startAgain(desktop);
    await openNote(desktop, note.id);
    const shownLines = await shownSaved(desktop.driver, expected, false);
    assert.ok(shownLines.length > 0 && expected.body.startsWith(shownLines), 'the lines on screen are the note\'s');
  });
}

// How the program ends during an outage: its window closed after a save has
// failed (the copy is already in local storage) or at once (the copy is
// written in the leaving second), or killed once the page's copy holds every
// typed key (the copy follows typing 400 ms behind, so a crash may lose that).
const unsavedCopyOf = (driver, id) =>
  driver.executeScript('return localStorage.getItem("morvantile:notes:unsaved:" + arguments[0])', id.toLowerCase());
const OUTAGE_ENDINGS = [
  {
    when: 'the window is closed after a failed save',
    async end(desktop) {
      await waitFor('the failed save', async () => /^Could not save: /.test((await shownNote(desktop.driver)).status), { timeoutMs: 15000 });
      assert.equal(await closeWindow(desktop), 0, await desktop.programOutput());
    },
  },
  {
    when: 'the window is closed at once',
    async end(desktop) {
      assert.equal(await closeWindow(desktop), 0, await desktop.programOutput());
    },
  },
  {
    when: 'the program is killed once the local copy holds the edits',
    async end(desktop, note, expected) {
      await waitFor('the local copy of every typed key', async () =>
        JSON.parse((await unsavedCopyOf(desktop.driver, note.id)) ?? '{}').fields?.body === expected.body);
      await desktop.killProgram();
      await desktop.programExit();
      await desktop.driver.quit().catch(() => {});
      desktop.driver = null;
    },
  },
];

for (const { when, end } of OUTAGE_ENDINGS) {
  test(`text typed while the server is down and ${when} comes back from the local copy and is saved`, { timeout: 150000 }, async (t) => {
    const { desktop, server, api } = await signedInDesktop(t, 'outage@example.com');
    const created = await api('POST', '/notes', { folderId: null, title: 'Outage' });
    const note = await api('PATCH', `/notes/${created.id}`, { version: created.version, body: 'Kept line' });
    await openNote(desktop, note.id);

    const expected = { title: 'Outage notes', body: 'Kept line\ntyped offline' };
    await server.stop();
    await typeIntoNote(desktop.driver, { title: ' notes', body: `${Key.ENTER}typed offline` });
    await end(desktop, note, expected);

    const restarted = await startApiServer(desktop);
    const untouched = await api('GET', `/notes/${note.id}`);
    assert.deepEqual({ title: untouched.title, body: untouched.body }, { title: 'Outage', body: 'Kept line' }, 'nothing reached the server');

    await startAgain(desktop);
    await openNote(desktop, note.id);
    assert.equal(await shownSaved(desktop.driver, expected, true), expected.body);
    const stored = await api('GET', `/notes/${note.id}`);
    assert.deepEqual({ title: stored.title, body: stored.body }, expected, 'the restored edits were saved');
    assert.match(restarted.log(), /PATCH \/api\/notes\//);
    await waitFor('the local copy to be removed', async () => (await unsavedCopyOf(desktop.driver, note.id)) === null);
  });
}

test('a save still on its way when the window\'s leaving second ends comes back from the local copy and is saved', { timeout: 150000 }, async (t) => {
  const { desktop, proxy, api } = await signedInDesktop(t, 'stalled@example.com', { stallingNetwork: true });
  const created = await api('POST', '/notes', { folderId: null, title: 'Stalled' });
  const note = await api('PATCH', `/notes/${created.id}`, { version: created.version, body: 'Kept line' });
  await openNote(desktop, note.id);

  proxy.stalls = (request) => request.method === 'PATCH';
  await typeIntoNote(desktop.driver, { title: ' save', body: `${Key.ENTER}sent while leaving` });
  assert.equal(await closeWindow(desktop), 0, await desktop.programOutput());
  assert.ok(proxy.held.some(({ url }) => url === `/api/notes/${note.id}`), 'the page sent a save, which the network held');
  const untouched = await api('GET', `/notes/${note.id}`);
  assert.deepEqual({ title: untouched.title, body: untouched.body }, { title: 'Stalled', body: 'Kept line' });

  proxy.stalls = () => false;
  await startAgain(desktop);
  await openNote(desktop, note.id);
  const expected = { title: 'Stalled save', body: 'Kept line\nsent while leaving' };
  assert.equal(await shownSaved(desktop.driver, expected, true), expected.body);
  const stored = await api('GET', `/notes/${note.id}`);
  assert.deepEqual({ title: stored.title, body: stored.body }, expected);
});

// Another device changed a line further up while the window had unsaved text:
// with the server there, the window merges in its leaving second; with the
// server down until after the quit, the merge happens at the next start, from
// the local copy, which is older than the server's note.
const TWO_DEVICE_QUITS = [
  { when: 'the server answers the quitting window', serverDownWhileLeaving: false },
  { when: 'the server is down until the next start', serverDownWhileLeaving: true },
];

for (const { when, serverDownWhileLeaving } of TWO_DEVICE_QUITS) {
  test(`text typed in the window while another device changed a line further up keeps both changes when ${when}`, { timeout: 150000 }, async (t) => {
    const { desktop, server, api } = await signedInDesktop(t, 'two-devices@example.com');
    const created = await api('POST', '/notes', { folderId: null, title: 'Shared' });
    const note = await api('PATCH', `/notes/${created.id}`, { version: created.version, body: 'First line\nSecond line\nThird line' });
    await openNote(desktop, note.id);
    await api('PATCH', `/notes/${note.id}`, { version: note.version, body: 'First line, changed elsewhere\nSecond line\nThird line' });

    if (serverDownWhileLeaving) await server.stop();
    await typeIntoNote(desktop.driver, { title: ' list', body: `${Key.ENTER}Fourth line, typed here` });
    assert.equal(await closeWindow(desktop), 0, await desktop.programOutput());
    if (serverDownWhileLeaving) await startApiServer(desktop);

    await startAgain(desktop);
    await openNote(desktop, note.id);
    const expected = { title: 'Shared list', body: 'First line, changed elsewhere\nSecond line\nThird line\nFourth line, typed here' };
    await waitFor('the merged note saved', async () => {
      const stored = await api('GET', `/notes/${note.id}`);
      return stored.title === expected.title && stored.body === expected.body && (await shownNote(desktop.driver)).status === 'Saved';
    });
    const shown = await shownNote(desktop.driver);
    assert.deepEqual({ title: shown.title, body: shown.body }, expected);
    // A slow machine may also leave the first case to the next start; the second always is.
    if (serverDownWhileLeaving) assert.equal(shown.restored, true, 'the edits came from the local copy');
    assert.doesNotMatch(await desktop.driver.executeScript('return document.body.innerText'), /changed somewhere else/);
  });
}

// Clicks what the locator finds, again while the page builds it anew under the click.
const clickWhenShown = (driver, locator) => waitFor(`a click on ${locator}`, async () => {
  await driver.findElement(locator).click();
  return true;
}, { timeoutMs: 10000 });

// Presses Enter once the open menu's highlighted item is the one named.
async function chooseHighlighted(driver, name) {
  await waitFor(`"${name}" highlighted`, () =>
    driver.executeScript('return document.querySelector("[role=menuitem][data-highlighted]")?.textContent.trim() === arguments[0]', name));
  await driver.actions({ async: true }).sendKeys(Key.ENTER).perform();
}

// The tree in the window, by keyboard where a user would use it: a new folder
// named by typing, and a note moved into it from its context menu.
test('a folder made and a note moved into it from the tree in the window', { timeout: 150000 }, async (t) => {
  const { desktop, api } = await signedInDesktop(t, 'tree@example.com');
  const { driver } = desktop;
  const note = await api('POST', '/notes', { folderId: null, title: 'Letter' });
  await driver.get(desktop.appUrl('/notes'));
  const row = (name) => wd.By.xpath(`//*[@role="treeitem"][@aria-label="${name}"]`);
  const menuItem = (name) => wd.By.xpath(`//*[@role="menuitem"][normalize-space()="${name}"]`);
  await waitFor('the note in the tree', async () => (await driver.findElements(row('Letter'))).length === 1, { timeoutMs: 30000 });

  await clickWhenShown(driver, wd.By.css('button[aria-label="New folder"]'));
  await waitFor('the folder name field', () => driver.executeScript('return document.activeElement?.getAttribute("aria-label") === "Folder name"'));
  await driver.actions({ async: true }).sendKeys('Projects', Key.ENTER).perform();
  await waitFor('the named folder in the tree', async () => (await driver.findElements(row('Projects'))).length === 1);
  const folder = await waitFor('the folder on the server', async () =>
    (await api('GET', '/notes/tree')).folders.find((each) => each.name === 'Projects'));

  // Shift+F10 on the focused row opens its menu (again when the tree built the row anew under the key);
  // typing "m" picks "Move to...", and in the move menu the only folder is ready for Enter.
  await waitFor('the note menu', async () => {
    await driver.executeScript('document.querySelector(\'[role="treeitem"][aria-label="Letter"]\').focus()');
    await driver.actions({ async: true }).keyDown(Key.SHIFT).keyDown(Key.F10).keyUp(Key.F10).keyUp(Key.SHIFT).perform();
    return waitFor('the menu to open', async () => (await driver.findElements(menuItem('Move to...'))).length === 1, { timeoutMs: 1000 })
      .catch(() => false);
  });
  await driver.actions({ async: true }).sendKeys('m').perform();
  await chooseHighlighted(driver, 'Move to...');
  await chooseHighlighted(driver, 'Move to Projects');

  await waitFor('the note in the folder on the server', async () => (await api('GET', `/notes/${note.id}`)).folderId === folder.id);
  await driver.executeScript(`const folder = document.querySelector('[role="treeitem"][aria-label="Projects"]');
    if (folder.getAttribute('aria-expanded') !== 'true') folder.querySelector('.tree-row').click();`);
  const inFolder = wd.By.xpath('//*[@role="treeitem"][@aria-label="Projects"]//*[@role="treeitem"][@aria-label="Letter"]');
  await waitFor('the note shown inside the folder', async () => (await driver.findElements(inFolder)).length === 1);
  assert.equal((await driver.findElements(row('Letter'))).length, 1, 'the note is shown once, in its folder');
  assert.doesNotMatch(await driver.executeScript('return document.body.innerText'), /Could not move/);
});
