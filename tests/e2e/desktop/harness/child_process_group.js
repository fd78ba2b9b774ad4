// Keeps track of the processes a test starts so that every one of them is
// ended when the test finishes, whatever happened in between.
import { spawn } from 'node:child_process';

export class ChildProcessGroup {
  #children = [];

  // Starts a process; its exit code (or signal) is available as `exited`.
  start(command, args, options = {}) {
    const child = spawn(command, args, { stdio: ['ignore', 'pipe', 'pipe'], ...options });
    child.exited = new Promise((resolve) => {
      child.once('exit', (code, signal) => resolve({ code, signal }));
      child.once('error', (error) => resolve({ code: null, signal: null, error }));
    });
    this.#children.push(child);
    return child;
  }

  // Ends the processes in reverse order of starting: TERM, then KILL for those
  // that are still there after a short grace period.
  async stopAll() {
    for (const child of [...this.#children].reverse()) {
      if (child.exitCode !== null || child.signalCode !== null) continue;
      child.kill('SIGTERM');
      const ended = await Promise.race([child.exited.then(() => true), delay(2000).then(() => false)]);
      if (!ended) {
        child.kill('SIGKILL');
        await child.exited;
      }
    }
    this.#children = [];
  }
}

export function delay(ms) {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

// Polls `probe` until it answers something truthy, or fails after `timeoutMs`
// with a message that says what was awaited.
export async function waitFor(what, probe, { timeoutMs = 20000, intervalMs = 100 } = {}) {
  const deadline = Date.now() + timeoutMs;
  let lastError;
  for (;;) {
    try {
      const value = await probe();
      if (value) return value;
    } catch (error) {
      lastError = error;
    }
    if (Date.now() > deadline) {
      throw new Error(`timed out after ${timeoutMs} ms waiting for ${what}` + (lastError ? `: ${lastError.message}` : ''));
    }
    await delay(intervalMs);
  }
}

// Reads a child's stream until a line matches, answering the match.
export function firstLineMatching(stream, pattern, what, timeoutMs = 15000) {
  return new Promise((resolve, reject) => {
    let buffered = '';
    const timer = setTimeout(() => {
      stream.off('data', onData);
      reject(new Error(`timed out waiting for ${what}; got ${JSON.stringify(buffered.slice(-500))}`));
    }, timeoutMs);
    function onData(chunk) {
      buffered += chunk.toString();
      const match = buffered.match(pattern);
      if (match) {
        clearTimeout(timer);
        stream.off('data', onData);
        resolve(match);
      }
    }
    stream.on('data', onData);
  });
}
