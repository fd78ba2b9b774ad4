// Update checks of the real program against a local HTTPS update service with
// its own certificate authority and Minisign key (test build overrides).
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { chmod, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { delay, startDesktopSession, waitFor } from '../harness/desktop_session.js';
import { callCommand, listenTo, receivedEvents } from '../harness/page_bridge.js';
import { makeCertificates, makeSigningKey, releaseManifest, startReleaseService, startUpdateService } from '../harness/update_service.js';

let folder;
let certificates;
let signing;

before(async () => {
  folder = await mkdtemp(path.join(tmpdir(), 'morvantile-updates-'));
  certificates = await makeCertificates(folder);
  signing = await makeSigningKey(folder);
});
after(() => rm(folder, { recursive: true, force: true }));

const tampering =
  'The update was signed for version 0.2.6 but the update endpoint announced version 0.2.8. ' +
  'The endpoint response may have been tampered with to force installing a different release.';

const manifest = (service, version, signature) => releaseManifest(service.origin, version, signature);

function sendJson(response, body) {
  response.writeHead(200, { 'content-type': 'application/json' });
  response.end(body);
}

// The program configured with the service's endpoint, key and CA, and an
// AppImage path of the test's choosing.
async function startShell(t, service, { appImage, intervalSeconds, args = [], trustServiceCa = true }) {
  const desktop = await startDesktopSession({ driven: false });
  t.after(() => desktop.close());
  if (trustServiceCa) desktop.env.MORVANTILE_TEST_UPDATER_CA = certificates.caFile;
  Object.assign(desktop.env, {
    MORVANTILE_TEST_UPDATER_ENDPOINT: `${service.origin}/latest.json`,
    MORVANTILE_TEST_UPDATER_PUBKEY: signing.publicKey,
    MORVANTILE_TEST_UPDATER_INTERVAL: String(intervalSeconds),
    APPIMAGE: appImage ?? path.join(desktop.root, 'Morvantile.AppImage'),
  });
  await desktop.drive(args);
  return desktop;
}

const updateLines = (log) => log.split('\n').filter((line) => /\[updates?r?\]/.test(line));

const noUpdateCases = [
  { name: 'an answer of 204 is no update and writes nothing', answer: (service, response) => response.writeHead(204).end(), lines: [] },
  {
    name: 'a release of the running version is no update and downloads nothing',
    answer: async (service, response) => sendJson(response, manifest(service, '0.2.7', await signing.sign('p', 'version:0.2.7'))),
    lines: [],
  },
  {
    name: 'an answer of 500 is an Error record and the Warn line',
    answer: (service, response) => response.writeHead(500).end('down'),
    lines: [
      /\[updater\]\[ERROR\] update endpoint did not respond with a successful status code$/,
      /\[updates\]\[WARN\] the update check failed: Could not fetch a valid release JSON from the remote$/,
    ],
  },
  {
    name: 'a package signed for another version is refused with the tampering message',
    answer: async (service, response) => {
      if (service.requests.at(-1).path === '/latest.json') {
        sendJson(response, manifest(service, '0.2.8', await signing.sign('new release', 'version:0.2.6')));
      } else {
        response.writeHead(200, { 'content-type': 'application/octet-stream' }).end('new release');
      }
    },
    lines: [new RegExp(`\\[updates\\]\\[WARN\\] the update check failed: ${tampering.replace(/[.]/g, '\\.')}$`)],
  },
  {
    name: 'a package address that redirects to plain http is not fetched',
    answer: async (service, response) => {
      if (service.requests.at(-1).path === '/latest.json') {
        sendJson(response, manifest(service, '0.2.8', await signing.sign('new release', 'version:0.2.8')));
      } else {
        response.writeHead(302, { location: `http://127.0.0.1:9/Morvantile-0.2.8.AppImage` }).end();
      }
    },
    lines: [
      /\[updates\]\[WARN\] the update check failed: refusing to fetch http:\/\/127\.0\.0\.1:9\/Morvantile-0\.2\.8\.AppImage: only https addresses are allowed$/,
    ],
  },
  {
    name: 'a service whose certificate is not trusted is never asked',
    trustServiceCa: false,
    answer: (service, response) => response.writeHead(204).end(),
    lines: [/\[updates\]\[WARN\] the update check failed: error sending request for https:\/\/127\.0\.0\.1:\d+\/latest\.json: .+$/],
  },
];

for (const c of noUpdateCases) {
  test(`${c.name}; the next attempt follows after the wait`, { timeout: 120000 }, async (t) => {
    const service = await startUpdateService(certificates, (request, response) => c.answer(service, response));
    t.after(() => service.close());
    const desktop = await startShell(t, service, { intervalSeconds: 2, trustServiceCa: c.trustServiceCa ?? true });

    const attempts = async () => {
      const lines = updateLines(await desktop.logText());
      return c.trustServiceCa === false ? lines.length : service.requests.filter((r) => r.path === '/latest.json').length;
    };
    await waitFor('a second attempt', async () => (await attempts()) >= 2, { timeoutMs: 30000 });
    if (c.trustServiceCa === false) {
      assert.deepEqual(service.requests, [], 'no request gets through the TLS handshake');
    } else {
      const [first, second] = service.requests.filter((r) => r.path === '/latest.json');
      assert.ok(second.at - first.at >= 1500, 'the second attempt waits for the interval');
      assert.equal(first.accept, 'application/json');
    }

    const lines = updateLines(await desktop.logText());
    const firstAttempt = lines.slice(0, c.lines.length);
    assert.equal(firstAttempt.length, c.lines.length, lines.join('\n'));
    c.lines.forEach((pattern, i) => assert.match(firstAttempt[i], pattern));
    if (c.lines.length === 0) assert.deepEqual(lines, []);
    assert.deepEqual(await callCommand(desktop.driver, 'update_ready'), { ok: true, value: false });
    assert.deepEqual(await callCommand(desktop.driver, 'install_update'), { ok: true, value: null }, 'nothing to install');
    assert.equal(await desktop.driver.getTitle(), 'Fixture entry page', 'the program keeps running');
    if (c.name.includes('running version')) assert.deepEqual(service.requests.filter((r) => r.path !== '/latest.json'), []);
  });
}

// Serves a good release for 0.2.8; the manifest waits until `release()`.
async function startGatedRelease(t, packageBytes) {
  let release;
  const gate = new Promise((resolve) => (release = resolve));
  const service = await startReleaseService(certificates, signing, { version: '0.2.8', packageBytes, gate });
  t.after(() => service.close());
  return { service, release };
}

test('a verified update is announced once, checks stop, and installing replaces the AppImage and restarts it with the same arguments', { timeout: 150000 }, async (t) => {
  const root = await mkdtemp(path.join(tmpdir(), 'morvantile-appimage-'));
  t.after(() => rm(root, { recursive: true, force: true }));
  const appImage = path.join(root, 'Morvantile.AppImage');
  await writeFile(appImage, 'the old release');
  await chmod(appImage, 0o755);
  const restartedWith = path.join(root, 'restarted-with');
  const newRelease = `#!/bin/sh\nprintf '%s\\n' "$0" "$@" > '${restartedWith}'\n`;
  const { service, release } = await startGatedRelease(t, newRelease);
  const args = ['first', 'second argument'];
  const desktop = await startShell(t, service, { appImage, intervalSeconds: 1, args });

  await listenTo(desktop.driver, 'update-ready');
  release();
  await waitFor('update-ready', async () => (await receivedEvents(desktop.driver, 'update-ready')).length > 0);
  assert.deepEqual(await callCommand(desktop.driver, 'update_ready'), { ok: true, value: true });
  await delay(3500); // more than three intervals
  assert.deepEqual(await receivedEvents(desktop.driver, 'update-ready'), [null], 'announced once');
  assert.deepEqual(service.requests.map((r) => [r.path, r.accept]), [
    ['/latest.json', 'application/json'],
    ['/Morvantile-0.2.8.AppImage', 'application/octet-stream'],
  ]);
  assert.equal(await readFile(appImage, 'utf8'), 'the old release', 'nothing is installed before it is asked for');
  assert.deepEqual(updateLines(await desktop.logText()), []);

  // The program ends by starting the new file, so the answer may not arrive.
  callCommand(desktop.driver, 'install_update').catch(() => {});
  const restarted = await waitFor('the new release to start', () => readFile(restartedWith, 'utf8').catch(() => ''));
  assert.deepEqual(restarted.trimEnd().split('\n'), [appImage, ...args]);
  assert.equal(await readFile(appImage, 'utf8'), newRelease);
  assert.equal(await desktop.programExit(), 0);
});

test('a failed installation answers the error and leaves the update ready', { timeout: 120000 }, async (t) => {
  const { service, release } = await startGatedRelease(t, 'the new release');
  release();
  const root = await mkdtemp(path.join(tmpdir(), 'morvantile-appimage-'));
  t.after(() => rm(root, { recursive: true, force: true }));
  const missing = path.join(root, 'moved-away', 'Morvantile.AppImage');
  const desktop = await startShell(t, service, { appImage: missing, intervalSeconds: 3600 });

  await waitFor('the update to be ready', async () => (await callCommand(desktop.driver, 'update_ready')).value === true);
  const answer = await callCommand(desktop.driver, 'install_update');
  assert.equal(answer.ok, false);
  assert.equal(answer.error, `couldn't replace ${missing}: No such file or directory`);
  assert.deepEqual(await callCommand(desktop.driver, 'update_ready'), { ok: true, value: true });
  assert.equal(await desktop.driver.getTitle(), 'Fixture entry page', 'the program keeps running');
});

test('an updater configuration that cannot be used ends start-up with status 101 and the reason', { timeout: 120000 }, async (t) => {
  const desktop = await startDesktopSession({ driven: false });
  t.after(() => desktop.close());
  const cases = [
    { name: 'plain http endpoint', env: { MORVANTILE_TEST_UPDATER_ENDPOINT: 'http://127.0.0.1:9/latest.json' }, reason: /the update endpoint http:\/\/127\.0\.0\.1:9\/latest\.json is not an https address/ },
    { name: 'key that is not Minisign', env: { MORVANTILE_TEST_UPDATER_PUBKEY: 'bm90IGEga2V5' }, reason: /the updater's public key can't be used: the public key is not a Minisign public key file/ },
  ];
  for (const c of cases) {
    const env = {
      MORVANTILE_TEST_UPDATER_ENDPOINT: 'https://127.0.0.1:9/{{target}}/{{arch}}/latest.json',
      MORVANTILE_TEST_UPDATER_PUBKEY: signing.publicKey,
      ...c.env,
    };
    const result = await desktop.runProgram([], { env });
    assert.deepEqual({ code: result.code, signal: result.signal }, { code: 101, signal: null }, `${c.name}: ${result.output}`);
    assert.match(result.output, c.reason, c.name);
    assert.equal((await desktop.visibleWindows()).length, 0, `${c.name}: no window`);
  }
});

test('quitting while the update service keeps the manifest request waiting exits at once', { timeout: 120000 }, async (t) => {
  const { service } = await startGatedRelease(t, 'never sent'); // the manifest is never released
  const desktop = await startShell(t, service, { intervalSeconds: 3600 });
  await waitFor('the manifest request', () => service.requests.length === 1);
  const asked = Date.now();
  await callCommand(desktop.driver, 'quit');
  assert.equal(await desktop.programExit(), 0);
  assert.ok(Date.now() - asked < 10000, 'leaving does not wait for the request');
  assert.deepEqual(updateLines(await desktop.logText()), [], 'a check ended by leaving is no failure');
});
