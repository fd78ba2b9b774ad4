// Starting the program while it runs: the new process hands over and exits 0,
// the running window comes to the front, and no second window appears.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { startDesktopSession } from '../harness/desktop_session.js';
import { callCommand } from '../harness/page_bridge.js';

async function assertSingleWindow(desktop) {
  assert.equal((await desktop.driver.getAllWindowHandles()).length, 1, 'one webview window');
  const windows = await desktop.visibleWindows();
  assert.deepEqual(
    windows.map(({ name, width, height }) => ({ name, width, height })),
    [{ name: 'Morvantile', width: 1280, height: 840 }],
    'one window on screen, as declared',
  );
}

test('a second start exits 0 and leaves one window', { timeout: 120000 }, async (t) => {
  const desktop = await startDesktopSession();
  t.after(() => desktop.close());
  await assertSingleWindow(desktop);

  for (const args of [[], ['some-file.txt'], ['morvantile://open/notes'], ['one', 'two', 'three']]) {
    const second = await desktop.runProgram(args);
    assert.deepEqual({ code: second.code, signal: second.signal }, { code: 0, signal: null }, `second start with ${JSON.stringify(args)}: ${second.output}`);
    await assertSingleWindow(desktop);
  }
  assert.equal(await desktop.driver.executeScript('return window.firstPaintDone === true'), true, 'the running page was not reloaded');
});

test('a second start during leaving shows the window again, and the program still exits 0', { timeout: 120000 }, async (t) => {
  const desktop = await startDesktopSession();
  t.after(() => desktop.close());

  assert.deepEqual(await callCommand(desktop.driver, 'quit', {}), { ok: true, value: null });
  assert.equal(await desktop.windowHiddenWhileRunning(), true, 'the window hides before the program ends');
  const second = await desktop.runProgram([]);
  assert.equal(second.code, 0, second.output);
  assert.equal((await desktop.visibleWindows()).length, 1, 'the window is shown again');
  assert.equal(await desktop.programExit(), 0);
});

// dbus-send's "string "..."" reply lines, in order.
const replyStrings = (reply) => [...reply.matchAll(/^\s*string "(.*)"$/gm)].map((m) => m[1]);

test('the running copy serves the single-instance interface on the session bus', { timeout: 120000 }, async (t) => {
  const desktop = await startDesktopSession();
  t.after(() => desktop.close());
  const busNames = replyStrings(
    await desktop.run('dbus-send', ['--session', '--print-reply', '--dest=org.freedesktop.DBus', '/org/freedesktop/DBus', 'org.freedesktop.DBus.ListNames']),
  );
  const names = busNames.filter((name) => name.endsWith('.SingleInstance'));
  assert.equal(names.length, 1, `one single-instance name on the bus: ${busNames}`);
  const [name] = names;
  assert.match(name, /\.desktop\.SingleInstance$/, 'the name is the application identifier followed by .SingleInstance');
  const objectPath = '/' + name.replaceAll('.', '/').replaceAll('-', '_');

  const introspection = await desktop.run('dbus-send', ['--session', '--print-reply=literal', `--dest=${name}`, objectPath, 'org.freedesktop.DBus.Introspectable.Introspect']);
  const method = introspection.match(/<interface name="org\.SingleInstance\.DBus">[\s\S]*?<method name="ExecuteCallback">([\s\S]*?)<\/method>/);
  assert.ok(method, introspection);
  const methodArgs = [...method[1].matchAll(/<arg ([^>]*?)\/?>/g)].map(([, attributes]) =>
    Object.fromEntries([...attributes.matchAll(/(\w+)="([^"]*)"/g)].map(([, key, value]) => [key, value])),
  );
  assert.deepEqual(methodArgs, [
    { name: 'argv', type: 'as', direction: 'in' },
    { name: 'cwd', type: 's', direction: 'in' },
  ]);

  // A later copy's hand-over, made by hand: it is accepted and the window stays single.
  await desktop.run('dbus-send', ['--session', '--print-reply', `--dest=${name}`, objectPath, 'org.SingleInstance.DBus.ExecuteCallback', 'array:string:morvantile', 'string:/']);
  await assertSingleWindow(desktop);
});
