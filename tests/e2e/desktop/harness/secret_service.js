// A real Secret Service for one test: gnome-keyring-daemon on the test's own
// session bus, with a fresh login keyring under the test's XDG_DATA_HOME,
// created and unlocked with a throwaway password.
import { waitFor } from './child_process_group.js';

export async function startSecretService(session) {
  const daemon = session.processes.start('gnome-keyring-daemon', ['--foreground', '--unlock', '--components=secrets'], {
    env: session.env,
    cwd: session.home,
    stdio: ['pipe', 'pipe', 'pipe'],
  });
  daemon.stdin.end('test-keyring-password');
  await waitFor('the Secret Service on the session bus', async () => {
    if (daemon.exitCode !== null) throw new Error(`gnome-keyring-daemon ended with ${daemon.exitCode}`);
    const reply = await session.run('dbus-send', [
      '--session', '--print-reply', '--dest=org.freedesktop.DBus', '/org/freedesktop/DBus',
      'org.freedesktop.DBus.NameHasOwner', 'string:org.freedesktop.secrets',
    ]);
    return /boolean true/.test(reply);
  }, { timeoutMs: 15000 });
  return daemon;
}

// The secret of the item `secret-tool` finds by these attributes, or null.
export async function lookUpSecret(session, attributes) {
  const args = ['lookup', ...Object.entries(attributes).flat()];
  try {
    return await session.run('secret-tool', args);
  } catch {
    return null; // secret-tool exits 1 when nothing matches
  }
}
