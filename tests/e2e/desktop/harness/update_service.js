// A local HTTPS update service for the shell's update checks: its own
// throwaway certificate authority (openssl), Minisign keys and signatures
// (the minisign tool), and a server whose answers each test chooses.
import https from 'node:https';
import { execFile } from 'node:child_process';
import { readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { promisify } from 'node:util';

const run = promisify(execFile);

// A CA and a certificate for 127.0.0.1 signed by it, in `folder`.
export async function makeCertificates(folder) {
  const file = (name) => path.join(folder, name);
  await run('openssl', ['req', '-x509', '-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:prime256v1', '-nodes',
    '-keyout', file('ca.key'), '-out', file('ca.pem'), '-days', '2', '-subj', '/CN=Morvantile test update CA']);
  await run('openssl', ['req', '-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:prime256v1', '-nodes',
    '-keyout', file('server.key'), '-out', file('server.csr'), '-subj', '/CN=127.0.0.1']);
  await writeFile(file('server.ext'), 'subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n');
  await run('openssl', ['x509', '-req', '-in', file('server.csr'), '-CA', file('ca.pem'), '-CAkey', file('ca.key'),
    '-CAcreateserial', '-out', file('server.pem'), '-days', '2', '-extfile', file('server.ext')]);
  return { caFile: file('ca.pem'), key: await readFile(file('server.key')), cert: await readFile(file('server.pem')) };
}

// A Minisign key pair in `folder`; `publicKey` is the configured form
// (Base64 of the key file), `sign` answers a manifest's `signature`.
export async function makeSigningKey(folder) {
  const pub = path.join(folder, 'release.pub');
  const key = path.join(folder, 'release.key');
  await run('minisign', ['-G', '-W', '-p', pub, '-s', key]);
  return {
    publicKey: (await readFile(pub)).toString('base64'),
    async sign(bytes, trustedComment) {
      const file = path.join(folder, 'package');
      await writeFile(file, bytes);
      await run('minisign', ['-S', '-s', key, '-m', file, '-x', `${file}.minisig`, '-t', trustedComment]);
      return (await readFile(`${file}.minisig`)).toString('base64');
    },
  };
}

// `answer(request, response)` answers every request; every request is recorded
// with its path, Accept header and time.
export async function startUpdateService({ key, cert }, answer) {
  const requests = [];
  const server = https.createServer({ key, cert }, (request, response) => {
    requests.push({ path: request.url, accept: request.headers.accept, userAgent: request.headers['user-agent'], at: Date.now() });
    answer(request, response);
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', resolve);
  });
  const origin = `https://127.0.0.1:${server.address().port}`;
  return {
    origin,
    requests,
    close: () => new Promise((resolve) => {
      server.closeAllConnections();
      server.close(resolve);
    }),
  };
}

// The manifest the shell reads, announcing `version` as an AppImage at `origin`.
export function releaseManifest(origin, version, signature) {
  return JSON.stringify({
    version,
    notes: 'A test release',
    pub_date: '2026-12-18T09:00:00Z',
    platforms: { 'linux-x86_64-appimage': { url: `${origin}/Morvantile-${version}.AppImage`, signature } },
  });
}

// Serves a correctly signed AppImage release of `version` with `packageBytes`;
// the manifest is answered only once `gate` has resolved.
export async function startReleaseService(certificates, signing, { version, packageBytes, gate = Promise.resolve() }) {
  const signature = await signing.sign(packageBytes, `timestamp:1766000000\tfile:Morvantile-${version}.AppImage\tversion:${version}`);
  const service = await startUpdateService(certificates, async (request, response) => {
    if (request.url === '/latest.json') {
      await gate;
      response.writeHead(200, { 'content-type': 'application/json' }).end(releaseManifest(service.origin, version, signature));
    } else if (request.url === `/Morvantile-${version}.AppImage`) {
      response.writeHead(200, { 'content-type': 'application/octet-stream' }).end(packageBytes);
    } else {
      response.writeHead(404).end();
    }
  });
  return service;
}
