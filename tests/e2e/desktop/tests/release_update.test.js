// A release cut by scripts/release and served by a local HTTPS update service:
// the running program finds it, verifies it, offers it, installs it in place of
// its own file and restarts into the new version. Also what the release script
// refuses to publish.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { chmod, copyFile, mkdir, mkdtemp, readFile, readdir, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { delay, programBuild, programPath, programTarget, startDesktopSession, waitFor } from '../harness/desktop_session.js';
import { callCommand, listenTo, receivedEvents } from '../harness/page_bridge.js';
import { makeCertificates, startUpdateService } from '../harness/update_service.js';

const run = promisify(execFile);
const repositoryRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../../..');
const releaseScript = path.join(repositoryRoot, 'scripts/release');
const packageDeb = path.join(repositoryRoot, 'scripts/package-deb');
const oldVersion = '0.2.7';
const newVersion = '0.2.8';

let folder;
let certificates;
let keys;

// A minisign key pair without a password, as a test may make one.
async function makeKeyPair(where, name) {
  const pair = { secret: path.join(where, `${name}.key`), public: path.join(where, `${name}.pub`) };
  await run('minisign', ['-G', '-W', '-p', pair.public, '-s', pair.secret]);
  return pair;
}

before(async () => {
  folder = await mkdtemp(path.join(tmpdir(), 'morvantile-release-'));
  certificates = await makeCertificates(folder);
  keys = await makeKeyPair(folder, 'release');
});
after(() => rm(folder, { recursive: true, force: true }));

// The next release of the program under test: the same sources built with
// another version. Only the two files that read the version for the update
// path (the start-up log line and the updater's current version) are compiled
// again, with the build's own commands; everything else is the test build's.
async function programOfVersion(version, where) {
  const build = programBuild;
  const header = path.join(where, 'include', 'product_configuration.h');
  await mkdir(path.dirname(header), { recursive: true });
  const configuration = await readFile(path.join(build, 'generated', 'product_configuration.h'), 'utf8');
  const versionLine = /version = "[^"]*";/;
  assert.match(configuration, versionLine);
  await writeFile(header, configuration.replace(versionLine, `version = "${version}";`));

  const sh = (command, cwd) => run('sh', ['-c', command], { cwd, maxBuffer: 1 << 24 });
  const compileCommands = JSON.parse(await readFile(path.join(build, 'compile_commands.json'), 'utf8'));
  const objects = [];
  for (const source of ['src/main/main.cpp', 'src/updates/updater_configuration.cpp']) {
    // main.cpp is compiled once per program of the build: take the one of the program under test.
    const entry = compileCommands.find((e) => e.file.endsWith(`/desktop/${source}`) &&
      (source !== 'src/main/main.cpp' || e.command.includes(`CMakeFiles/${programTarget}.dir/`)));
    assert.ok(entry, `${source} is in the build's compile commands`);
    const object = path.join(where, `${path.basename(source)}.o`);
    const command = entry.command
      .replace(/ -o \S+/, ` -o '${object}'`)
      .replace(/^(\S+)/, `$1 -iquote '${path.dirname(header)}'`) + ' -g0';
    await sh(command, entry.directory);
    objects.push(object);
  }
  const { stdout } = await sh(`ninja -t commands ${programTarget} | tail -n 1`, build);
  const mainObject = `CMakeFiles/${programTarget}.dir/src/main/main.cpp.o`;
  const output = ` -o ${path.relative(build, programPath)} `;
  const program = path.join(where, 'morvantile');
  assert.ok(stdout.includes(` ${mainObject} `) && stdout.includes(output), stdout);
  await sh(stdout.trim().replace(` ${mainObject} `, ` ${objects.join(' ')} `).replace(output, ` -o '${program}' `), build);
  return program;
}

// The packages folder that `make package` would leave for `version`, made from
// `program` (a file path); the deb is quick to build rather than small.
async function makePackages(where, version, program) {
  const packages = path.join(where, 'packages');
  await mkdir(packages, { recursive: true });
  await copyFile(program, path.join(packages, `Morvantile-${version}-x86_64.AppImage`));
  await chmod(path.join(packages, `Morvantile-${version}-x86_64.AppImage`), 0o755);
  await run(packageDeb, ['desktop', '--program', program, '--version', version, '--app-id', 'app.morvantile.desktop', '--out', packages], {
    env: { ...process.env, MORVANTILE_DEB_COMPRESSION: 'gzip' },
  });
  return packages;
}

async function cutRelease({ version, packages, out, baseUrl, key = keys.secret, publicKey = keys.public, env = {} }) {
  const args = ['--version', version, '--key', key, '--base-url', baseUrl, '--out', out, '--packages', packages];
  if (publicKey) args.push('--public-key', publicKey);
  try {
    await run(releaseScript, args, { env: { ...process.env, ...env } });
    return { ok: true };
  } catch (error) {
    return { ok: false, message: error.stderr.trim() };
  }
}

// Serves the files of `releaseFolder` under /releases/; the manifest waits
// until `open()`, so that the page listens before the update can be ready.
async function serveRelease(t, releaseFolder) {
  let open;
  const opened = new Promise((resolve) => (open = resolve));
  const service = await startUpdateService(certificates, async (request, response) => {
    if (request.url.endsWith('/latest.json')) await opened;
    const name = decodeURIComponent(new URL(request.url, 'https://host').pathname.replace(/^\/releases\//, ''));
    const bytes = name.includes('/') ? null : await readFile(path.join(releaseFolder, name)).catch(() => null);
    if (!bytes) return response.writeHead(404).end();
    const type = name.endsWith('.json') ? 'application/json' : 'application/octet-stream';
    response.writeHead(200, { 'content-type': type }).end(bytes);
  });
  t.after(() => service.close());
  return { service, open };
}

const updateLines = (log) => log.split('\n').filter((line) => /\[updates?r?\]/.test(line));
const startedLines = (log) => log.split('\n').filter((line) => /\[main\]\[INFO\] Morvantile \S+ started$/.test(line));

test('a signed release is found, verified, offered, installed in place of the program and restarted into', { timeout: 170000 }, async (t) => {
  const root = await mkdtemp(path.join(tmpdir(), 'morvantile-release-update-'));
  t.after(() => rm(root, { recursive: true, force: true }));
  const newProgram = await programOfVersion(newVersion, path.join(root, 'new-build'));
  const newBytes = await readFile(newProgram);
  const packages = await makePackages(root, newVersion, newProgram);
  const releaseFolder = path.join(root, 'release');
  const { service, open } = await serveRelease(t, releaseFolder);
  const baseUrl = `${service.origin}/releases`;
  assert.deepEqual(await cutRelease({ version: newVersion, packages, out: releaseFolder, baseUrl }), { ok: true });

  const manifest = JSON.parse(await readFile(path.join(releaseFolder, 'latest.json'), 'utf8'));
  assert.equal(manifest.version, newVersion);
  assert.match(manifest.pub_date, /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ$/);
  assert.deepEqual(Object.keys(manifest.platforms).sort(), ['linux-x86_64-appimage', 'linux-x86_64-deb']);
  // The deb is what a deb install fetches; its entry verifies with minisign itself.
  const deb = manifest.platforms['linux-x86_64-deb'];
  assert.equal(deb.url, `${baseUrl}/morvantile_${newVersion}_amd64.deb`);
  const debSignature = path.join(root, 'deb.minisig');
  await writeFile(debSignature, Buffer.from(deb.signature, 'base64'));
  const verified = await run('minisign', ['-V', '-p', keys.public, '-m', path.join(releaseFolder, path.basename(deb.url)), '-x', debSignature]);
  assert.match(verified.stdout, new RegExp(`Trusted comment: .*\\tversion:${newVersion.replace(/\./g, '\\.')}$`, 'm'));

  // The installed program: version 0.2.7 started from its AppImage-kind file.
  const appImage = path.join(root, 'Morvantile.AppImage');
  await copyFile(programPath, appImage);
  await chmod(appImage, 0o755);
  const desktop = await startDesktopSession({ driven: false, program: appImage });
  t.after(() => desktop.close());
  Object.assign(desktop.env, {
    MORVANTILE_TEST_UPDATER_ENDPOINT: `${baseUrl}/latest.json`,
    MORVANTILE_TEST_UPDATER_PUBKEY: (await readFile(keys.public)).toString('base64'),
    MORVANTILE_TEST_UPDATER_CA: certificates.caFile,
    MORVANTILE_TEST_UPDATER_INTERVAL: '3600',
    APPIMAGE: appImage,
  });
  await desktop.drive([]);
  await listenTo(desktop.driver, 'update-ready');
  open();
  await waitFor('update-ready', async () => (await receivedEvents(desktop.driver, 'update-ready')).length > 0, { timeoutMs: 30000 });
  assert.deepEqual(await callCommand(desktop.driver, 'update_ready'), { ok: true, value: true });
  assert.deepEqual(service.requests.map((r) => [r.path, r.accept]), [
    ['/releases/latest.json', 'application/json'],
    [`/releases/Morvantile-${newVersion}-x86_64.AppImage`, 'application/octet-stream'],
  ]);
  assert.deepEqual(updateLines(await desktop.logText()), [], 'the check succeeded');
  const pid = await desktop.programPid();

  // Installing ends the program by starting the new file, so the answer may not arrive.
  callCommand(desktop.driver, 'install_update').catch(() => {});
  await waitFor('the new version to start', async () => startedLines(await desktop.logText()).length === 2, { timeoutMs: 30000 });
  assert.deepEqual(startedLines(await desktop.logText()).map((line) => line.replace(/^.*\[INFO\] /, '')), [
    `Morvantile ${oldVersion} started`,
    `Morvantile ${newVersion} started`,
  ]);
  assert.ok((await readFile(appImage)).equals(newBytes), 'the program file is the release');
  assert.deepEqual((await readdir(root)).filter((name) => name.includes('.update-')), [], 'no temporary file is left beside it');
  assert.equal(await desktop.programPid(), pid, 'the same process runs on as the new version');
  assert.equal(await desktop.programEnded(), false);

  // The new version asks again and finds nothing newer than itself.
  await waitFor('the new version to check', () => service.requests.filter((r) => r.path.endsWith('/latest.json')).length === 2);
  await delay(1500);
  assert.equal(service.requests.filter((r) => r.path.endsWith('.AppImage')).length, 1, 'nothing more is downloaded');
  assert.deepEqual(updateLines(await desktop.logText()), []);
});

test('the release script refuses a release it cannot publish soundly, and writes no manifest then', { timeout: 120000 }, async (t) => {
  const root = await mkdtemp(path.join(tmpdir(), 'morvantile-release-refused-'));
  t.after(() => rm(root, { recursive: true, force: true }));
  const packages = await makePackages(root, '1.0.0', '/bin/true');
  const stranger = await makeKeyPair(root, 'stranger');
  const protectedKey = { secret: path.join(root, 'protected.key'), public: path.join(root, 'protected.pub') };
  await run('sh', ['-c', `printf 'pass phrase\\npass phrase\\n' | minisign -G -p '${protectedKey.public}' -s '${protectedKey.secret}'`]);
  const baseUrl = 'https://updates.example.test/morvantile';

  const cases = [
    { name: 'another version than the packages', version: '1.0.1', message: /Morvantile-1\.0\.1-x86_64\.AppImage is missing/ },
    { name: 'a plain http address', baseUrl: 'http://updates.example.test', message: /the base address must be an https address/ },
    { name: 'a version that is not MAJOR.MINOR.PATCH', version: 'v1.0', message: /the version must be MAJOR\.MINOR\.PATCH, not "v1\.0"/ },
    { name: 'a key that the programs do not trust', key: stranger.secret, message: /minisign -V failed/ },
    { name: 'a password-protected key with its password in the environment', key: protectedKey.secret, publicKey: protectedKey.public, env: { MORVANTILE_RELEASE_KEY_PASSWORD: 'pass phrase' } },
  ];
  for (const [i, c] of cases.entries()) {
    const out = path.join(root, `out-${i}`);
    const result = await cutRelease({ version: '1.0.0', packages, out, baseUrl, ...c });
    const manifest = await readFile(path.join(out, 'latest.json'), 'utf8').catch(() => null);
    if (c.message) {
      assert.equal(result.ok, false, c.name);
      assert.match(result.message, c.message, c.name);
      assert.equal(manifest, null, `${c.name}: no manifest`);
    } else {
      assert.deepEqual(result, { ok: true }, c.name);
      assert.equal(JSON.parse(manifest).version, '1.0.0', c.name);
    }
  }

  // A deb whose own version differs from its file name is not published under it.
  await rm(path.join(packages, 'morvantile_1.0.0_amd64.deb'));
  await run(packageDeb, ['desktop', '--program', '/bin/true', '--version', '1.0.2', '--app-id', 'app.morvantile.desktop', '--out', root]);
  await copyFile(path.join(root, 'morvantile_1.0.2_amd64.deb'), path.join(packages, 'morvantile_1.0.0_amd64.deb'));
  const renamed = await cutRelease({ version: '1.0.0', packages, out: path.join(root, 'out-renamed'), baseUrl });
  assert.equal(renamed.ok, false);
  assert.match(renamed.message, /morvantile_1\.0\.0_amd64\.deb is version 1\.0\.2, not 1\.0\.0/);
});
