// A real headless Chromium as the user's default browser inside a test's own
// XDG folders: whatever the program opens "in the system browser" starts
// Chromium with a DevTools port, and the test drives that very browser
// (Playwright over CDP) as a person would.
import { mkdir, readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { chromium } from 'playwright-core';
import { waitFor } from './child_process_group.js';
import { installDefaultUrlHandler } from './default_url_handler.js';

const schemes = ['http', 'https'];

export async function installHeadlessSystemBrowser({ root, dataHome, configHome }) {
  const profile = path.join(root, 'system-browser-profile');
  const recordFile = path.join(root, 'opened-urls');
  const pidFile = path.join(root, 'system-browser-pid');
  const script = path.join(root, 'system-browser');
  await mkdir(profile, { recursive: true });
  await writeFile(
    script,
    [
      '#!/bin/sh',
      `printf '%s\\n' "$1" >> '${recordFile}'`,
      `echo $$ > '${pidFile}'`,
      // Root needs --no-sandbox; the port is chosen by Chromium and written to the profile.
      `exec chromium --headless --no-sandbox --disable-gpu --no-first-run --disable-background-networking \\`,
      `  --disable-component-update --disable-sync --user-data-dir='${profile}' --remote-debugging-port=0 "$1" \\`,
      `  >>'${path.join(root, 'system-browser-output')}' 2>&1`,
      '',
    ].join('\n'),
  );
  await installDefaultUrlHandler({ dataHome, configHome }, { id: 'headless-chromium', name: 'Headless Chromium', script, schemes });

  let connected = null;
  return {
    env: { BROWSER: script },
    async openedUrls() {
      return (await readFile(recordFile, 'utf8').catch(() => '')).split('\n').filter(Boolean);
    },
    // The browser the program started, once its DevTools port is up.
    async connect() {
      const port = await waitFor('the system browser to start', async () =>
        Number((await readFile(path.join(profile, 'DevToolsActivePort'), 'utf8').catch(() => '')).split('\n')[0]) || null,
      { timeoutMs: 20000 });
      connected = await chromium.connectOverCDP(`http://127.0.0.1:${port}`);
      return connected;
    },
    async close() {
      await connected?.close().catch(() => {});
      const pid = Number(await readFile(pidFile, 'utf8').catch(() => ''));
      if (pid) {
        try {
          process.kill(pid, 'SIGKILL');
        } catch {
          // already gone
        }
      }
    },
  };
}
