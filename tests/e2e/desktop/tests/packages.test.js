// What the .deb packages of scripts/package-deb install: files, modes,
// control fields and maintainer scripts, read back with dpkg-deb and checked
// with the desktop's and systemd's own validators.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { promisify } from 'node:util';
import { fileURLToPath } from 'node:url';
import { fixtureSite } from '../harness/desktop_session.js';

const run = promisify(execFile);
const repositoryRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../../..');
const packageDeb = path.join(repositoryRoot, 'scripts/package-deb');
const appId = 'app.morvantile.desktop';

// Builds one package from /bin/true (quick, with real library dependencies)
// and unpacks it; answers its control fields, its file list and the folder.
async function buildAndUnpack(t, kind, extraArgs) {
  const folder = await mkdtemp(path.join(tmpdir(), `morvantile-package-${kind}-`));
  t.after(() => rm(folder, { recursive: true, force: true }));
  const { stdout } = await run(packageDeb, [kind, '--program', '/bin/true', '--version', '3.1.4', '--out', folder, ...extraArgs], {
    env: { ...process.env, MORVANTILE_DEB_COMPRESSION: 'gzip' },
  });
  const deb = stdout.trim();
  const tree = path.join(folder, 'tree');
  await run('dpkg-deb', ['-R', deb, tree]);
  const control = Object.fromEntries(
    (await readFile(path.join(tree, 'DEBIAN/control'), 'utf8'))
      .split('\n')
      .filter((line) => /^[A-Z][A-Za-z-]*: /.test(line))
      .map((line) => [line.slice(0, line.indexOf(':')), line.slice(line.indexOf(':') + 2)]),
  );
  const listing = (await run('dpkg-deb', ['-c', deb])).stdout
    .split('\n')
    .filter(Boolean)
    .map((line) => {
      const [mode, owner, , , , name] = line.split(/\s+/);
      return { mode, owner, name: name.replace(/^\./, '') };
    });
  return { deb, tree, control, listing };
}

const fileModes = (listing) => Object.fromEntries(listing.filter((f) => !f.name.endsWith('/')).map((f) => [f.name, f.mode]));

test('the desktop package installs the program, a valid desktop entry for morvantile:// links and the icons', async (t) => {
  const { deb, tree, control, listing } = await buildAndUnpack(t, 'desktop', ['--app-id', appId]);
  assert.equal(path.basename(deb), 'morvantile_3.1.4_amd64.deb');
  assert.equal(control.Package, 'morvantile');
  assert.equal(control.Version, '3.1.4');
  assert.match(control.Depends, /^libc6 \(>= [\d.]+\)/, 'library dependencies come from the program');
  assert.match(control.Recommends, /\bpkexec\b/, 'deb updates go through the administrator prompt');
  assert.deepEqual(fileModes(listing), {
    '/usr/bin/morvantile': '-rwxr-xr-x',
    [`/usr/share/applications/${appId}.desktop`]: '-rw-r--r--',
    [`/usr/share/icons/hicolor/32x32/apps/${appId}.png`]: '-rw-r--r--',
    [`/usr/share/icons/hicolor/128x128/apps/${appId}.png`]: '-rw-r--r--',
    [`/usr/share/icons/hicolor/256x256/apps/${appId}.png`]: '-rw-r--r--',
  });
  assert.ok(listing.every((f) => f.owner === 'root/root'), 'files belong to root');

  const entry = path.join(tree, `usr/share/applications/${appId}.desktop`);
  await run('desktop-file-validate', [entry]);
  const text = await readFile(entry, 'utf8');
  for (const line of ['Exec=/usr/bin/morvantile %u', 'MimeType=x-scheme-handler/morvantile;', `Icon=${appId}`, `StartupWMClass=${appId}`]) {
    assert.ok(text.split('\n').includes(line), `${line} in\n${text}`);
  }
  const sizes = await run('identify', ['-format', '%w %h\n', ...[32, 128, 256].map((s) => path.join(tree, `usr/share/icons/hicolor/${s}x${s}/apps/${appId}.png`))]);
  assert.deepEqual(sizes.stdout.trim().split('\n'), ['32 32', '128 128', '256 256'], 'each icon has the size of its folder');
});

test('the server package installs the program, the web application, its settings file and a service of its own user', async (t) => {
  const { tree, control, listing } = await buildAndUnpack(t, 'server', ['--web-dist', fixtureSite]);
  assert.equal(control.Package, 'morvantile-server');
  assert.equal(control.Version, '3.1.4');
  const modes = fileModes(listing);
  assert.equal(modes['/usr/bin/morvantile-server'], '-rwxr-xr-x');
  assert.equal(modes['/usr/share/morvantile-server/web/index.html'], '-rw-r--r--', 'the server finds the web application beside its program');
  assert.equal(modes['/lib/systemd/system/morvantile-server.service'], '-rw-r--r--');
  assert.equal(modes['/etc/default/morvantile-server'], '-rw-------', 'settings may hold the mail password: only root reads them');
  assert.equal(await readFile(path.join(tree, 'DEBIAN/conffiles'), 'utf8'), '/etc/default/morvantile-server\n', 'local settings survive upgrades');
  for (const script of ['postinst', 'prerm', 'postrm']) {
    await run('sh', ['-n', path.join(tree, 'DEBIAN', script)]);
  }

  const unit = await readFile(path.join(tree, 'lib/systemd/system/morvantile-server.service'), 'utf8');
  for (const line of ['DynamicUser=yes', 'StateDirectory=morvantile-server', 'ExecStart=/usr/bin/morvantile-server --data /var/lib/morvantile-server']) {
    assert.ok(unit.split('\n').includes(line), line);
  }
  // systemd's checker, with the program where the unpacked package has it.
  const checked = path.join(tree, '..', 'morvantile-server.service');
  await writeFile(checked, unit.replace('ExecStart=/usr/bin/', `ExecStart=${tree}/usr/bin/`));
  const verified = await run('systemd-analyze', ['verify', '--man=no', checked]).catch((error) => error);
  assert.equal(verified.stderr ?? '', '', 'systemd finds nothing wrong with the unit');
});
