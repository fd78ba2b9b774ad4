// The page's calls into the shell: unknown names and bad arguments fail with
// a text, and the shell keeps answering the commands it has.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { startDesktopSession, waitFor } from '../harness/desktop_session.js';
import { callCommand } from '../harness/page_bridge.js';

test('an unregistered command fails and the registered ones still work', { timeout: 120000 }, async (t) => {
  const desktop = await startDesktopSession();
  t.after(() => desktop.close());
  const { driver } = desktop;

  for (const name of ['no_such_command', 'Zoom', 'zoom ', '']) {
    const answer = await callCommand(driver, name, {});
    assert.equal(answer.ok, false, `${JSON.stringify(name)} is refused`);
    assert.equal(typeof answer.error, 'string');
    assert.notEqual(answer.error, '');
  }
  assert.deepEqual(await callCommand(driver, 'zoom', { step: 0 }), { ok: true, value: null });
  assert.deepEqual(await callCommand(driver, 'quit', {}), { ok: true, value: null });
  assert.equal(await desktop.programExit(), 0);
});

test('zoom refuses a missing or out-of-range step', { timeout: 120000 }, async (t) => {
  const desktop = await startDesktopSession();
  t.after(() => desktop.close());
  const { driver } = desktop;
  const width = await driver.executeScript('return window.innerWidth');

  for (const args of [{}, { step: 128 }, { step: -129 }, { step: 1.5 }, { step: '1' }, { step: null }]) {
    const answer = await callCommand(driver, 'zoom', args);
    assert.equal(answer.ok, false, `zoom ${JSON.stringify(args)} fails`);
    assert.equal(typeof answer.error, 'string');
  }
  assert.equal(await driver.executeScript('return window.innerWidth'), width, 'a refused call changes nothing');
  assert.deepEqual(await callCommand(driver, 'zoom', { step: 127 }), { ok: true, value: null });
});

// The page zoom scales CSS pixels, so the layout viewport narrows by the factor.
async function zoomFactor(driver, baseWidth) {
  return baseWidth / (await driver.executeScript('return window.innerWidth'));
}

test('zoom steps by a tenth, stays within its bounds and survives a reload', { timeout: 120000 }, async (t) => {
  const desktop = await startDesktopSession();
  t.after(() => desktop.close());
  const { driver } = desktop;
  const baseWidth = await driver.executeScript('return window.innerWidth');

  const steps = [
    { step: 5, factor: 1.1 },
    { step: 1, factor: 1.2 },
    { step: -128, factor: 1.1 },
    { step: 0, factor: 1.0 },
    ...Array.from({ length: 7 }, () => ({ step: -1 })),
    { step: -1, factor: 0.5 },
    { step: 0, factor: 1.0 },
    ...Array.from({ length: 25 }, () => ({ step: 1 })),
    { step: 127, factor: 3.0 },
  ];
  for (const { step, factor } of steps) {
    assert.deepEqual(await callCommand(driver, 'zoom', { step }), { ok: true, value: null });
    if (factor === undefined) continue;
    await waitFor(`zoom ${factor}`, async () => Math.abs((await zoomFactor(driver, baseWidth)) - factor) < 0.02, { timeoutMs: 5000 });
  }

  await driver.navigate().refresh();
  await waitFor('the reloaded page', () => driver.executeScript('return window.firstPaintDone === true'));
  assert.ok(Math.abs((await zoomFactor(driver, baseWidth)) - 3.0) < 0.02, 'a reload keeps the zoom');
  await callCommand(driver, 'zoom', { step: -1 });
  await waitFor('zoom 2.9 after the reload', async () => Math.abs((await zoomFactor(driver, baseWidth)) - 2.9) < 0.02, { timeoutMs: 5000 });
});
