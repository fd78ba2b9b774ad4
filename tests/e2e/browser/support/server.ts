import { spawn, type ChildProcess } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

const ROOT = resolve(import.meta.dirname, '../../../..');

export type RunningServer = {
  origin: string;
  dataDir: string;
  stop: () => Promise<void>;
  /** Stops the process but keeps its data; the answered function starts it again on the same address. */
  interrupt: () => Promise<() => Promise<void>>;
};

export const ADMIN_EMAIL = 'admin@example.test';

type Launched = { child: ChildProcess; origin: string };

function launch(binary: string, args: string[]): Promise<Launched> {
  const child: ChildProcess = spawn(binary, args, { stdio: ['ignore', 'pipe', 'pipe'] });
  let log = '';
  return new Promise<Launched>((resolveLaunch, reject) => {
    const timer = setTimeout(() => reject(new Error(`server did not start:\n${log}`)), 15_000);
    const onData = (chunk: Buffer) => {
      log += chunk.toString();
      const found = /listening on (http:\/\/[\d.]+:\d+)/.exec(log);
      if (found) {
        clearTimeout(timer);
        resolveLaunch({ child, origin: found[1]! });
      }
    };
    child.stdout!.on('data', onData);
    child.stderr!.on('data', onData);
    child.once('exit', (code) => {
      clearTimeout(timer);
      reject(new Error(`server exited with ${code}:\n${log}`));
    });
  });
}

const ended = (child: ChildProcess) => new Promise<void>((done) => {
  if (child.exitCode !== null || child.signalCode !== null) return done();
  child.once('exit', () => done());
  child.kill('SIGTERM');
});

/**
 * Starts the real API server on a free loopback port with a fresh data folder,
 * serving the built web app (or the web root given, for tests that deploy builds).
 */
export async function startServer(options: { webRoot?: string } = {}): Promise<RunningServer> {
  const binary = process.env.MORVANTILE_SERVER ?? join(ROOT, 'build/bin/morvantile-server');
  const webRoot = options.webRoot ?? process.env.MORVANTILE_WEB_ROOT ?? join(ROOT, 'web/app/dist');
  const dataDir = mkdtempSync(join(tmpdir(), 'morvantile-e2e-'));
  // Every test of a worker signs in from the same loopback address, far more often than one person would.
  const args = (listen: string) => [
    '--listen', listen, '--data', dataDir, '--web-root', webRoot, '--admin-email', ADMIN_EMAIL,
    '--sign-in-links-per-client', '10000',
  ];
  let current = await launch(binary, args('127.0.0.1:0'));
  const origin = current.origin;
  return {
    origin,
    dataDir,
    stop: async () => {
      await ended(current.child);
      rmSync(dataDir, { recursive: true, force: true });
    },
    interrupt: async () => {
      await ended(current.child);
      return async () => {
        current = await launch(binary, args(new URL(origin).host));
      };
    },
  };
}

/** The newest sign-in link e-mailed to an address, read from the server's outbox. */
export function signInLinkFor(dataDir: string, email: string): string | null {
  const outbox = join(dataDir, 'outbox');
  let files: string[];
  try {
    files = readdirSync(outbox).filter((f) => f.endsWith('.eml')).sort();
  } catch {
    return null;
  }
  for (const file of files.reverse()) {
    const mail = readFileSync(join(outbox, file), 'utf8');
    if (!new RegExp(`^To: .*${email.replace(/[.]/g, '\\.')}`, 'mi').test(mail)) continue;
    const link = /(https?:\/\/\S+\/iam\/verify\?token=[\w-]+)/.exec(mail);
    if (link) return link[1]!;
  }
  return null;
}
