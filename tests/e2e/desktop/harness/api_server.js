// A real morvantile-server for one test, on the web origin the desktop test
// build was made with, with a fresh data folder; and a sign-in through its
// e-mailed link and the desktop code exchange, as a browser and the desktop
// program would do it, that answers a session token for the keychain.
import { createHash, randomBytes } from 'node:crypto';
import { readdir, readFile } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { waitFor } from './child_process_group.js';

const repositoryRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../../..');
const serverProgram = process.env.MORVANTILE_SERVER ?? path.join(repositoryRoot, 'build/bin/morvantile-server');
export const defaultWebOrigin = 'http://127.0.0.1:8787';
// The web build the server serves to browsers (the system browser's pages).
const webRoot = process.env.MORVANTILE_WEB_ROOT ?? path.join(repositoryRoot, 'web/app/dist');

// Starting it again in the same session keeps the data folder, as a server
// coming back after an outage does; `stop()` ends it like a crash would.
export async function startApiServer(session, origin = defaultWebOrigin) {
  const dataDir = path.join(session.root, 'server-data');
  const server = session.processes.start(
    serverProgram,
    ['--listen', new URL(origin).host, '--data', dataDir, '--web-root', webRoot],
    { env: { PATH: process.env.PATH, HOME: session.home } },
  );
  let output = '';
  server.stdout.on('data', (chunk) => (output += chunk));
  server.stderr.on('data', (chunk) => (output += chunk));
  await waitFor('the server to answer', async () => {
    if (server.exitCode !== null) throw new Error(`morvantile-server ended: ${output}`);
    return (await fetch(`${origin}/api/iam/me`).catch(() => null))?.ok;
  });
  const stop = async () => {
    server.kill('SIGKILL');
    await server.exited;
  };
  return { origin, dataDir, log: () => output, stop };
}

// The sign-in link of the newest mail in the server's outbox, once one is there.
export function signInLinkFor(server) {
  return waitFor('the sign-in mail', async () => {
    const outbox = path.join(server.dataDir, 'outbox');
    for (const file of (await readdir(outbox).catch(() => [])).sort().reverse()) {
      const mail = (await readFile(path.join(outbox, file), 'utf8')).replace(/=\r?\n/g, '');
      const match = mail.match(/\/iam\/verify\?token=([A-Za-z0-9_-]+)/);
      if (match) return new URL(`/iam/verify?token=${match[1]}`, server.origin).href;
    }
    return null;
  });
}

const base64url = (bytes) => Buffer.from(bytes).toString('base64url');

// Signs `email` in by its e-mailed link, then exchanges a desktop code for a
// session token the way the desktop sign-in does.
export async function desktopSessionToken(server, email) {
  const origin = server.origin;
  const asBrowser = { Origin: origin, 'Content-Type': 'application/json' };
  const sent = await fetch(`${origin}/api/iam/magic-link`, { method: 'POST', headers: asBrowser, body: JSON.stringify({ email }) });
  if (!sent.ok) throw new Error(`magic-link answered ${sent.status}`);
  const browserCookie = cookiesOf(sent);
  const token = new URL(await signInLinkFor(server)).searchParams.get('token');
  const verified = await fetch(`${origin}/api/iam/verify`, {
    method: 'POST', headers: { ...asBrowser, Cookie: browserCookie }, body: JSON.stringify({ token }),
  });
  if (!verified.ok) throw new Error(`verify answered ${verified.status}: ${await verified.text()}`);
  const sessionCookie = cookiesOf(verified);

  const verifier = base64url(randomBytes(32));
  const challenge = base64url(createHash('sha256').update(verifier).digest());
  const issued = await fetch(`${origin}/api/iam/desktop/codes`, {
    method: 'POST', headers: { ...asBrowser, Cookie: sessionCookie }, body: JSON.stringify({ challenge }),
  });
  if (!issued.ok) throw new Error(`desktop/codes answered ${issued.status}: ${await issued.text()}`);
  const { code } = await issued.json();
  const exchanged = await fetch(`${origin}/api/iam/desktop/token`, {
    method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify({ code, codeVerifier: verifier }),
  });
  if (!exchanged.ok) throw new Error(`desktop/token answered ${exchanged.status}: ${await exchanged.text()}`);
  return (await exchanged.json()).token;
}

const cookiesOf = (response) =>
  response.headers.getSetCookie().map((cookie) => cookie.split(';')[0]).join('; ');
