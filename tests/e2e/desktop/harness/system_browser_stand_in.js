// Makes a recording script the user's default handler for http, https, mailto
// and tel links inside a test's own XDG folders, so that whatever the program
// hands to "the system browser" ends up as a line in a file the test reads.
import { readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { installDefaultUrlHandler } from './default_url_handler.js';

const schemes = ['http', 'https', 'mailto', 'tel'];

export async function installSystemBrowserStandIn({ root, dataHome, configHome }) {
  const recordFile = path.join(root, 'opened-urls');
  const script = path.join(root, 'record-opened-url');
  await writeFile(script, `#!/bin/sh\nprintf '%s\\n' "$1" >> '${recordFile}'\n`);
  await installDefaultUrlHandler({ dataHome, configHome }, { id: 'opened-url-recorder', name: 'Opened URL recorder', script, schemes });

  return {
    // BROWSER covers openers that go through xdg-open's generic path.
    env: { BROWSER: script },
    async openedUrls() {
      try {
        return (await readFile(recordFile, 'utf8')).split('\n').filter(Boolean);
      } catch (error) {
        if (error.code === 'ENOENT') return [];
        throw error;
      }
    },
  };
}
