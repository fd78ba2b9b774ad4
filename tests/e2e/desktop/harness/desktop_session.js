// One running desktop program under test: its own X display, session bus,
// home and XDG folders, a stand-in system browser, and a WebKitWebDriver
// session driving its window. `close()` ends every process and removes the
// folders, so each test starts from nothing and leaves nothing behind.
import { chmod, mkdir, mkdtemp, readdir, readFile, rm, symlink, writeFile } from 'node:fs/promises';
import { createServer } from 'node:net';
import { spawn } from 'node:child_process';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import wd from 'selenium-webdriver';
import { Executor, HttpClient } from 'selenium-webdriver/http/index.js';
import { ChildProcessGroup, delay, waitFor } from './child_process_group.js';
import { startVirtualDisplay } from './virtual_display.js';
import { startSessionBus } from './session_bus.js';
import { installSystemBrowserStandIn } from './system_browser_stand_in.js';
import { installHeadlessSystemBrowser } from './headless_system_browser.js';

const here = path.dirname(fileURLToPath(import.meta.url));
const repositoryRoot = path.resolve(here, '../../../..');

// The program built around this folder's fixture site, and the web origin it
// was built with (see the Makefile's build-desktop-test target).
export const programPath = process.env.MORVANTILE_IT_PROGRAM ?? path.join(repositoryRoot, 'build/desktop-test/it/bin/morvantile');
// The CMake build that program comes from, and its target there.
export const programBuild = process.env.MORVANTILE_IT_BUILD ?? path.join(repositoryRoot, 'build/desktop-test');
export const programTarget = process.env.MORVANTILE_IT_TARGET ?? 'morvantile-it';
export const webOrigin = process.env.MORVANTILE_IT_WEB_ORIGIN ?? 'http://127.0.0.1:47811';
export const fixtureSite = path.resolve(here, '../fixture-site');
const xWindowsTool = process.env.MORVANTILE_IT_X_WINDOWS ?? path.join(repositoryRoot, 'build/desktop-test/it/tools/x_windows');

// The test build around the real web application, with the default web origin.
export const webApplicationProgramPath =
  process.env.MORVANTILE_IT_WEB_PROGRAM ?? path.join(repositoryRoot, 'build/desktop-test/bin/morvantile');

// `systemBrowser: false` leaves the session without any handler for web links,
// 'headless-chromium' makes a real headless Chromium the default browser;
// `driven: false` prepares the session without starting the program;
// `program` and `ready` (an in-page expression that turns true once the entry
// page is up) choose another build than the one around the fixture site.
export async function startDesktopSession({
  args = [],
  systemBrowser = true,
  driven = true,
  program = programPath,
  ready = 'window.firstPaintDone === true',
} = {}) {
  const processes = new ChildProcessGroup();
  const root = await mkdtemp(path.join(tmpdir(), 'morvantile-it-'));
  const session = new DesktopSession(processes, root, program, ready);
  try {
    await session.prepare(systemBrowser);
    if (driven) await session.drive(args);
    return session;
  } catch (error) {
    await session.close();
    throw error;
  }
}

class DesktopSession {
  constructor(processes, root, program, ready) {
    this.processes = processes;
    this.root = root;
    this.program = program;
    this.ready = ready;
    this.home = path.join(root, 'home');
    this.dataHome = path.join(root, 'data');
    this.configHome = path.join(root, 'config');
    this.driver = null;
  }

  async prepare(systemBrowser) {
    const runtimeDir = path.join(this.root, 'runtime');
    for (const folder of [this.home, this.dataHome, this.configHome, path.join(this.root, 'cache'), runtimeDir]) {
      await mkdir(folder, { recursive: true, mode: 0o700 });
    }
    const display = await startVirtualDisplay(this.processes);
    this.env = {
      PATH: process.env.PATH,
      LANG: 'C.UTF-8',
      HOME: this.home,
      XDG_DATA_HOME: this.dataHome,
      XDG_CONFIG_HOME: this.configHome,
      XDG_CACHE_HOME: path.join(this.root, 'cache'),
      XDG_RUNTIME_DIR: runtimeDir,
      XDG_DATA_DIRS: '/usr/local/share:/usr/share',
      XDG_CURRENT_DESKTOP: 'GNOME',
      DISPLAY: display,
      GDK_BACKEND: 'x11',
      NO_AT_BRIDGE: '1',
      LIBGL_ALWAYS_SOFTWARE: '1',
    };
    // The user's download folder, as a desktop session names it.
    this.downloadDir = path.join(this.home, 'Downloads');
    await mkdir(this.downloadDir);
    await writeFile(path.join(this.configHome, 'user-dirs.dirs'), 'XDG_DOWNLOAD_DIR="$HOME/Downloads"\n');
    this.env.DBUS_SESSION_BUS_ADDRESS = await startSessionBus(this.processes, this.env);
    if (systemBrowser === 'headless-chromium') {
      this.browser = await installHeadlessSystemBrowser(this);
      Object.assign(this.env, this.browser.env);
    } else if (systemBrowser) {
      this.browser = await installSystemBrowserStandIn(this);
      Object.assign(this.env, this.browser.env);
    } else {
      this.env.XDG_DATA_DIRS = await shareWithoutApplications(this.root);
    }
  }

  // Starts the program under WebKitWebDriver and waits for its entry page.
  async drive(args) {
    // WebKitWebDriver starts the program through a wrapper, which keeps its
    // output, its process id and its exit status where the test can read them
    // (files of their own for each attempt at starting).
    const writeLauncher = async () => {
      this.launches = (this.launches ?? 0) + 1;
      const suffix = this.launches;
      this.launcher = path.join(this.root, `launch-program-${suffix}`);
      this.outputFile = path.join(this.root, `program-output-${suffix}`);
      this.pidFile = path.join(this.root, `program-pid-${suffix}`);
      this.statusFile = path.join(this.root, `program-status-${suffix}`);
      await writeFile(
        this.launcher,
        `#!/bin/sh\n'${this.program}' "$@" >>'${this.outputFile}' 2>&1 &\nchild=$!\necho $child >'${this.pidFile}'\nwait $child\necho $? >'${this.statusFile}'\n`,
      );
      await chmod(this.launcher, 0o755);
    };

    // Starting a session now and then never completes (the program starts but
    // the automation handshake does not); such a start is abandoned and made
    // again, and says so in the test output.
    for (let attempt = 1; ; attempt++) {
      await writeLauncher();
      const { serverUrl, webDriver } = await this.startWebDriver();
      const capabilities = new wd.Capabilities({
        'webkitgtk:browserOptions': { binary: this.launcher, args },
      });
      try {
        const driver = wd.WebDriver.createSession(new BoundedExecutor(new HttpClient(serverUrl)), capabilities);
        await withTimeout(driver.getSession(), 25000, 'the WebDriver session to start the program');
        this.driver = driver;
        break;
      } catch (error) {
        await this.killProgram();
        webDriver.kill('SIGKILL');
        await webDriver.exited;
        if (attempt === 3) throw error;
        console.warn(`desktop session: ${error.message}; starting the program again`);
      }
    }
    await this.driver.manage().setTimeouts({ script: 15000, pageLoad: 20000, implicit: 0 });
    await waitFor('the entry page to finish loading', () =>
      this.driver.executeScript(`return document.readyState === "complete" && ${this.ready}`),
    );
    const start = new URL(await this.driver.getCurrentUrl());
    this.appOrigin = `${start.protocol}//${start.host}`; // URL.origin is "null" for a scheme of our own
  }

  // Starts WebKitWebDriver on a free loopback port and answers its address;
  // another port is tried when the chosen one was taken in the meantime.
  async startWebDriver() {
    for (let attempt = 1; ; attempt++) {
      const port = await freeLoopbackPort();
      const webDriver = this.processes.start('WebKitWebDriver', [`--port=${port}`], { env: this.env });
      const serverUrl = `http://127.0.0.1:${port}`;
      const listening = await waitFor(
        'WebKitWebDriver to listen',
        async () => {
          if (webDriver.exitCode !== null || webDriver.signalCode !== null) return 'ended';
          return (await fetch(`${serverUrl}/status`, { signal: AbortSignal.timeout(2000) })).ok && 'listening';
        },
        { timeoutMs: 15000 },
      );
      if (listening === 'listening') return { serverUrl, webDriver };
      if (attempt === 3) throw new Error('WebKitWebDriver ended at start three times');
    }
  }

  // The page's address for a path on the app-private origin.
  appUrl(pathAndQuery) {
    return new URL(pathAndQuery, this.appOrigin + '/').href;
  }

  async programPid() {
    return Number((await readFile(this.pidFile, 'utf8')).trim());
  }

  async killProgram() {
    const pid = await this.programPid().catch(() => null);
    if (!pid) return;
    try {
      process.kill(pid, 'SIGKILL');
    } catch {
      // already gone
    }
  }

  // Resolves with the program's exit status once it has ended.
  async programExit(timeoutMs = 15000) {
    const text = await waitFor('the program to exit', () => readFile(this.statusFile, 'utf8').catch(() => ''), { timeoutMs });
    return Number(text.trim());
  }

  // Whether the program has ended: its process is gone or a zombie, which is
  // when the X server drops its windows.
  async programEnded() {
    const stat = await readFile(`/proc/${await this.programPid()}/stat`, 'utf8').catch(() => null);
    return stat === null || stat.slice(stat.lastIndexOf(')') + 2).startsWith('Z');
  }

  // Waits for the window to leave the screen and tells whether the program was
  // still running then, which is what "hidden at once" means to a user.
  async windowHiddenWhileRunning() {
    await waitFor('the window to leave the screen', async () => (await this.visibleWindows()).length === 0, { timeoutMs: 5000, intervalMs: 50 });
    return !(await this.programEnded());
  }

  async programOutput() {
    return readFile(this.outputFile, 'utf8').catch(() => '');
  }

  // The shell's log file: Morvantile.log in the logs folder of the
  // application's data folder (whose name is the application identifier).
  async logText() {
    for (const entry of await readdir(this.dataHome)) {
      const text = await readFile(path.join(this.dataHome, entry, 'logs', 'Morvantile.log'), 'utf8').catch(() => null);
      if (text !== null) return text;
    }
    return '';
  }

  // Runs the program (again) in this session, outside WebDriver, and answers
  // its exit status and output.
  async runProgram(args, { env = {}, timeoutMs = 15000 } = {}) {
    const child = this.processes.start(this.program, args, { env: { ...this.env, ...env }, cwd: this.home });
    let output = '';
    child.stdout.on('data', (chunk) => (output += chunk));
    child.stderr.on('data', (chunk) => (output += chunk));
    const result = await withTimeout(child.exited, timeoutMs, 'the program to exit');
    return { ...result, output };
  }

  // Top-level X windows of this session's display with their map state.
  async xWindows() {
    const output = await this.run(xWindowsTool, ['list']);
    return output
      .split('\n')
      .filter(Boolean)
      .map((line) => {
        const [id, state, size, ...name] = line.split(' ');
        const [width, height] = size.split('x').map(Number);
        return { id, state, width, height, name: name.join(' ') };
      });
  }

  async visibleWindows() {
    return (await this.xWindows()).filter((window) => window.state === 'viewable');
  }

  // Asks the window to close the way a window manager's close button does.
  async requestWindowClose(windowId) {
    await this.run(xWindowsTool, ['close', windowId]);
  }

  async openedUrls() {
    return this.browser.openedUrls();
  }

  // Runs a command in this session's environment (display, bus, folders) and
  // answers its standard output; fails when it exits non-zero.
  run(command, args) {
    return runTool(command, args, this.env);
  }

  async close() {
    if (this.driver) {
      await withTimeout(this.driver.quit(), 10000, 'the WebDriver session to end').catch(() => {});
      this.driver = null;
    }
    await this.killProgram();
    await this.browser?.close?.();
    await this.processes.stopAll();
    await rm(this.root, { recursive: true, force: true, maxRetries: 3 });
  }
}

// The system's shared data folder without its desktop entries: a machine on
// which nothing handles web links.
async function shareWithoutApplications(root) {
  const share = path.join(root, 'share');
  await mkdir(share);
  for (const entry of await readdir('/usr/share')) {
    if (entry !== 'applications') await symlink(path.join('/usr/share', entry), path.join(share, entry));
  }
  return share;
}

// Every WebDriver command fails after a bound instead of waiting for ever on a
// program that stopped answering, and says which command it was.
class BoundedExecutor extends Executor {
  execute(command) {
    return withTimeout(super.execute(command), 60000, `the WebDriver command ${command.getName()}`);
  }
}

function runTool(command, args, env) {
  return new Promise((resolve, reject) => {
    const child = spawn(command, args, { env, stdio: ['ignore', 'pipe', 'pipe'] });
    let stdout = '';
    let stderr = '';
    child.stdout.on('data', (chunk) => (stdout += chunk));
    child.stderr.on('data', (chunk) => (stderr += chunk));
    child.once('error', reject);
    child.once('exit', (code) => (code === 0 ? resolve(stdout) : reject(new Error(`${command} ${args.join(' ')}: ${stderr}`))));
  });
}

export function freeLoopbackPort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

export async function withTimeout(promise, ms, what) {
  let timer;
  const timeout = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`timed out after ${ms} ms waiting for ${what}`)), ms);
  });
  try {
    return await Promise.race([promise, timeout]);
  } finally {
    clearTimeout(timer);
  }
}

export { delay, waitFor };
