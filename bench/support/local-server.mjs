// What the browser benchmarks share: the real server on a free loopback port
// with its own data folder, signing a page in through the link it mails to
// its outbox, and the median of a run's figures.
import { spawn } from 'node:child_process';
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';

export function startServer(serverBinary, { dataDir, webRoot }) {
  const child = spawn(serverBinary, ['--listen', '127.0.0.1:0', '--data', dataDir, '--web-root', webRoot], { stdio: ['ignore', 'pipe', 'pipe'] });
  return new Promise((resolve, reject) => {
    let log = '';
    const onData = (chunk) => {
      log += chunk;
      const found = /listening on (http:\/\/[\d.]+:\d+)/.exec(log);
      if (found) resolve({ child, origin: found[1] });
    };
    child.stdout.on('data', onData);
    child.stderr.on('data', onData);
    child.once('exit', (code) => reject(new Error(`server exited with ${code}: ${log}`)));
  });
}

function signInLink(dataDir, email) {
  const outbox = join(dataDir, 'outbox');
  for (const file of readdirSync(outbox).sort().reverse()) {
    const mail = readFileSync(join(outbox, file), 'utf8');
    if (mail.includes(`To: ${email}`)) return /(https?:\/\/\S+\/iam\/verify\?token=[\w-]+)/.exec(mail)?.[1];
  }
  return undefined;
}

// Signs `page` in as `email` through the e-mailed link; done once the link's
// landing page has moved on (to the dashboard or a first-run page).
export async function signIn(page, { origin, dataDir }, email) {
  await page.goto(`${origin}/terms`);
  await page.evaluate((address) => fetch('/api/iam/magic-link', {
    method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify({ email: address }),
  }), email);
  await page.goto(signInLink(dataDir, email));
  await page.waitForURL((url) => !url.pathname.startsWith('/iam/verify'));
}

export const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};
