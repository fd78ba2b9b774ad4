// Makes a recording script the user's default handler for http, https, mailto
// and tel links inside a test's own XDG folders, so that whatever the program
// hands to "the system browser" ends up as a line in a file the test reads.
import { chmod, mkdir, readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';

const schemes = ['http', 'https', 'mailto', 'tel'];

export async function installSystemBrowserStandIn({ root, dataHome, configHome }) {
  const recordFile = path.join(root, 'opened-urls');
  const script = path.join(root, 'record-opened-url');
  await writeFile(script, `#!/bin/sh\nprintf '%s\\n' "$1" >> '${recordFile}'\n`);
  await chmod(script, 0o755);

  const applications = path.join(dataHome, 'applications');
  await mkdir(applications, { recursive: true });
  await writeFile(
    path.join(applications, 'opened-url-recorder.desktop'),
    [
      '[Desktop Entry]',
      'Type=Application',
      'Name=Opened URL recorder',
      `Exec=${script} %u`,
      'NoDisplay=true',
      `MimeType=${schemes.map((s) => `x-scheme-handler/${s};`).join('')}`,
      '',
    ].join('\n'),
  );
  await mkdir(configHome, { recursive: true });
  await writeFile(
    path.join(configHome, 'mimeapps.list'),
    ['[Default Applications]', ...schemes.map((s) => `x-scheme-handler/${s}=opened-url-recorder.desktop`), ''].join('\n'),
  );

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
