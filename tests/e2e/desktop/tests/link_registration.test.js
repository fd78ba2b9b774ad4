// Registering morvantile:// links with the desktop environment at start-up:
// the handler entry in the user's applications folder, made the default for
// the scheme; a failure is only a warning.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdir, readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { programPath, startDesktopSession, waitFor } from '../harness/desktop_session.js';
import { callCommand } from '../harness/page_bridge.js';

const entryName = `${path.basename(programPath)}-handler.desktop`;

test('start-up writes the handler entry under XDG_DATA_HOME and makes it the default for the scheme', { timeout: 120000 }, async (t) => {
  const desktop = await startDesktopSession();
  t.after(() => desktop.close());
  const applications = path.join(desktop.dataHome, 'applications');

  const entry = await waitFor('the desktop entry', () => readFile(path.join(applications, entryName), 'utf8'));
  assert.equal(
    entry,
    ['[Desktop Entry]', 'Type=Application', 'Name=Morvantile', `Exec="${programPath}" %u`, 'Terminal=false',
      'MimeType=x-scheme-handler/morvantile;', 'NoDisplay=true', ''].join('\n'),
  );
  const handler = await waitFor('xdg-mime to name the handler', async () =>
    (await desktop.run('xdg-mime', ['query', 'default', 'x-scheme-handler/morvantile'])).trim());
  assert.equal(handler, entryName);
  const cache = await readFile(path.join(applications, 'mimeinfo.cache'), 'utf8');
  assert.match(cache, new RegExp(`^x-scheme-handler/morvantile=.*${entryName.replace('.', '\\.')}`, 'm'));
  assert.doesNotMatch(await desktop.logText(), /couldn't register/);
});

test('an existing entry keeps its own lines and gains the scheme', { timeout: 120000 }, async (t) => {
  const desktop = await startDesktopSession({ driven: false });
  t.after(() => desktop.close());
  const file = path.join(desktop.dataHome, 'applications', entryName);
  await writeFile(file, '[Desktop Entry]\nType=Application\nName=My own name\nExec=/opt/elsewhere %u\nMimeType=text/x-note;\n');
  await desktop.drive([]);
  await waitFor('the scheme in the entry', async () => (await readFile(file, 'utf8')).includes('morvantile'));
  assert.equal(
    await readFile(file, 'utf8'),
    '[Desktop Entry]\nType=Application\nName=My own name\nExec=/opt/elsewhere %u\nMimeType=text/x-note;x-scheme-handler/morvantile;\n',
  );
});

test('a registration that fails is a warning and the program runs on', { timeout: 120000 }, async (t) => {
  const desktop = await startDesktopSession({ systemBrowser: false, driven: false });
  t.after(() => desktop.close());
  await mkdir(desktop.dataHome, { recursive: true });
  await writeFile(path.join(desktop.dataHome, 'applications'), 'a file where the folder should be');
  await desktop.drive([]);

  const line = await waitFor('the warning', async () =>
    (await desktop.logText()).match(/^\S+\[[^\]]+\]\[WARN\] couldn't register morvantile:\/\/ links: .+$/m));
  await waitFor('the warning on standard output', async () => (await desktop.programOutput()).includes(line[0]));
  assert.deepEqual(await callCommand(desktop.driver, 'zoom', { step: 0 }), { ok: true, value: null });
});
