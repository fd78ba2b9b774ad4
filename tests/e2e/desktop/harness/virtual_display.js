// A private X server (Xvfb) for one test; the display number comes back on a
// pipe once the server accepts connections, so no guessing and no polling.
import { firstLineMatching } from './child_process_group.js';

export async function startVirtualDisplay(processes) {
  const xvfb = processes.start('Xvfb', ['-displayfd', '3', '-screen', '0', '1600x1000x24', '-nolisten', 'tcp', '-noreset'], {
    stdio: ['ignore', 'ignore', 'pipe', 'pipe'],
  });
  const [, number] = await firstLineMatching(xvfb.stdio[3], /^(\d+)\n/, 'Xvfb to report its display');
  return `:${number}`;
}
