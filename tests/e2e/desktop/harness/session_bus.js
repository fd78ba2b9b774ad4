// A private D-Bus session bus for one test: the program's single-instance name
// lives on it, so tests never see each other's program.
import { firstLineMatching } from './child_process_group.js';

export async function startSessionBus(processes, env) {
  const daemon = processes.start('dbus-daemon', ['--session', '--nofork', '--nopidfile', '--print-address=1'], { env });
  const [, address] = await firstLineMatching(daemon.stdout, /^(\S+)\n/, 'dbus-daemon to print its address');
  return address;
}
