// The shell's log: records of level Info and above, one line each as
// timestamp, [target], [level] and message, on standard output and in
// Morvantile.log under the application's data folder.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { startDesktopSession, waitFor } from '../harness/desktop_session.js';

const warning = /^(\S+)\[([^\]]+)\]\[WARN\] couldn't open the browser: (.+)$/m;

test('a system browser that cannot be started is a warning on standard output and in the log file', { timeout: 120000 }, async (t) => {
  const desktop = await startDesktopSession({ systemBrowser: false });
  t.after(() => desktop.close());

  await desktop.driver.executeScript(
    `const a = document.createElement('a');
     a.href = 'https://example.com/nowhere'; a.textContent = 'web link';
     document.getElementById('links').replaceChildren(a);`,
  );
  const startUrl = await desktop.driver.getCurrentUrl();
  await (await desktop.driver.findElement({ css: '#links a' })).click();

  const logged = await waitFor('the warning in the log file', async () => (await desktop.logText()).match(warning));
  const [line, timestamp, target, reason] = logged;
  assert.ok(!Number.isNaN(Date.parse(timestamp)), `the line starts with a timestamp: ${line}`);
  assert.notEqual(target.trim(), '', 'the line names the writing module');
  assert.notEqual(reason.trim(), '', 'the line says why');
  await waitFor('the warning on standard output', async () => (await desktop.programOutput()).includes(line));
  assert.doesNotMatch(await desktop.logText(), /\[(DEBUG|TRACE)\]/);
  assert.equal(await desktop.driver.getCurrentUrl(), startUrl, 'the page stays where it is');
});
