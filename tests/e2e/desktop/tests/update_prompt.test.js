// The update prompt of the real web application in the real window, against
// a local HTTPS update service: the page offers "Update" once the shell has a
// verified release; a failed installation says so with "Try again", and
// trying again installs the new AppImage and restarts the program with it.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { chmod, mkdir, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import wd from 'selenium-webdriver';
import { waitFor } from '../harness/desktop_session.js';
import { startWebApplicationWindow } from '../harness/web_application_window.js';
import { makeCertificates, makeSigningKey, startReleaseService } from '../harness/update_service.js';

const noticeText = (driver) =>
  driver.executeScript('return [...document.querySelectorAll("[data-toast-region=app-notice]")].map((region) => region.innerText).join("\\n")');
const press = (driver, name) => driver.findElement(wd.By.xpath(`//button[normalize-space()='${name}']`)).click();

test('"Update" offers the downloaded release, says when installing failed, and "Try again" installs it', { timeout: 180000 }, async (t) => {
  const folder = await mkdtemp(path.join(tmpdir(), 'morvantile-update-prompt-'));
  t.after(() => rm(folder, { recursive: true, force: true }));
  const certificates = await makeCertificates(folder);
  const signing = await makeSigningKey(folder);
  const restartedWith = path.join(folder, 'restarted-with');
  const newRelease = `#!/bin/sh\nprintf '%s\\n' "$0" "$@" > '${restartedWith}'\n`;
  const service = await startReleaseService(certificates, signing, { version: '99.0.0', packageBytes: newRelease });
  t.after(() => service.close());

  // The AppImage's folder is missing at first, so the first installation fails.
  const appImage = path.join(folder, 'moved-away', 'Morvantile.AppImage');
  const { desktop, driver } = await startWebApplicationWindow(t, {
    env: {
      MORVANTILE_TEST_UPDATER_CA: certificates.caFile,
      MORVANTILE_TEST_UPDATER_ENDPOINT: `${service.origin}/latest.json`,
      MORVANTILE_TEST_UPDATER_PUBKEY: signing.publicKey,
      MORVANTILE_TEST_UPDATER_INTERVAL: '3600',
      APPIMAGE: appImage,
    },
  });

  await waitFor('the update notice', async () => /A new version is ready\./.test(await noticeText(driver)), { timeoutMs: 30000 });
  assert.equal((await noticeText(driver)).match(/A new version is ready\./g).length, 1, 'one notice');
  await press(driver, 'Update');
  await waitFor('the failure notice', async () => /The update could not be installed\./.test(await noticeText(driver)));
  assert.doesNotMatch(await noticeText(driver), /A new version is ready\./);

  await mkdir(path.dirname(appImage));
  await writeFile(appImage, 'the old release');
  await chmod(appImage, 0o755);
  await press(driver, 'Try again');
  const restarted = await waitFor('the new release to start', () => readFile(restartedWith, 'utf8').catch(() => ''), { timeoutMs: 30000 });
  assert.deepEqual(restarted.trimEnd().split('\n'), [appImage]);
  assert.equal(await readFile(appImage, 'utf8'), newRelease);
  assert.equal(await desktop.programExit(), 0);
});
