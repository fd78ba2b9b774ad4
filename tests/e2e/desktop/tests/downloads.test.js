// Downloads the page starts are saved to the user's download folder without
// any dialog, and the page stays where it is.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readdir, readFile } from 'node:fs/promises';
import path from 'node:path';
import { fixtureSite, startDesktopSession, waitFor } from '../harness/desktop_session.js';

test('a download link saves the file in the download folder with no dialog', { timeout: 120000 }, async (t) => {
  const desktop = await startDesktopSession();
  t.after(() => desktop.close());
  const startUrl = await desktop.driver.getCurrentUrl();
  // The page downloads what it made itself (exports and fetched files) through blob: addresses.
  const link = await desktop.driver.executeAsyncScript(
    `const done = arguments[0];
     fetch('/assets/blob-44de10.bin').then((r) => r.blob()).then((blob) => {
       const a = document.createElement('a');
       a.href = URL.createObjectURL(blob); a.download = 'saved-blob.bin'; a.textContent = 'download';
       document.getElementById('links').replaceChildren(a);
       done(a);
     });`,
  );
  await link.click();

  const expected = await readFile(path.join(fixtureSite, 'assets/blob-44de10.bin'));
  // Finished when a file with all the bytes is there (WebKit writes to a partial name first).
  const saved = await waitFor('the download to finish', async () => {
    for (const name of await readdir(desktop.downloadDir)) {
      const bytes = await readFile(path.join(desktop.downloadDir, name));
      if (bytes.equals(expected)) return name;
    }
    return null;
  });
  assert.equal(saved, 'saved-blob.bin');
  assert.deepEqual((await desktop.visibleWindows()).map((w) => w.name), ['Morvantile'], 'no dialog or other window');
  assert.equal(await desktop.driver.getCurrentUrl(), startUrl);
});
