// Start-up failures end the process with status 101 and say why on standard
// error, before any window is shown.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { programBuild, programTarget, startDesktopSession } from '../harness/desktop_session.js';

// The packed table the program under test embeds, as its build left it.
const builtTable = path.join(programBuild, 'assets', `${programTarget}.table`);

test('an asset table that cannot be read ends start-up with status 101', { timeout: 120000 }, async (t) => {
  const desktop = await startDesktopSession({ driven: false });
  t.after(() => desktop.close());
  const table = await readFile(builtTable);

  const cases = [
    { name: 'an empty table', bytes: Buffer.alloc(0) },
    { name: 'a truncated table', bytes: table.subarray(0, Math.floor(table.length / 2)) },
    { name: 'a table with trailing bytes', bytes: Buffer.concat([table, Buffer.from('left over')]) },
    { name: 'a table of another format', bytes: Buffer.concat([Buffer.from('NOTASSET'), table.subarray(8)]) },
    { name: 'random bytes', bytes: Buffer.from(Array.from({ length: 4096 }, (_, i) => (i * 7919 + 13) % 251)) },
    { name: 'a table file that is not there', bytes: null },
  ];
  for (const [index, { name, bytes }] of cases.entries()) {
    const file = path.join(desktop.root, `table-${index}`);
    if (bytes) await writeFile(file, bytes);
    const result = await desktop.runProgram([], { env: { MORVANTILE_TEST_ASSET_TABLE: file } });
    assert.deepEqual({ code: result.code, signal: result.signal }, { code: 101, signal: null }, `${name}: ${result.output}`);
    assert.match(result.output, /\S/, `${name} says why`);
    assert.equal((await desktop.visibleWindows()).length, 0, `${name}: no window`);
  }
});

test('a build without the main window declaration ends start-up with status 101 and "window not found"', { timeout: 120000 }, async (t) => {
  const desktop = await startDesktopSession({ driven: false });
  t.after(() => desktop.close());
  const result = await desktop.runProgram([], { env: { MORVANTILE_TEST_NO_WINDOWS: '1' } });
  assert.deepEqual({ code: result.code, signal: result.signal }, { code: 101, signal: null }, result.output);
  assert.match(result.output, /window not found/);
  assert.equal((await desktop.visibleWindows()).length, 0, 'no window');
});
