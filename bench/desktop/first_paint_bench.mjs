// Cold start to the first paint of the entry page: the desktop program
// against a bare WebKitGTK window loading the same page from disk. In the
// first animation frame after load the page requests /first-paint from the
// loopback web origin, which this script serves: that request is the finish,
// the same for both. The two run in turn, A B A B, each start in fresh home
// and XDG folders, on one private X display and session bus; the ratio is
// taken pair by pair.
//
//   node first_paint_bench.mjs PROGRAM BARE-WINDOW SITE-FOLDER ORIGIN-PORT [RUNS]
import { spawn } from 'node:child_process';
import http from 'node:http';
import { cp, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';

const [program, bareWindow, site, port, runsText = '10'] = process.argv.slice(2);
if (!program || !bareWindow || !site || !port) {
  console.error('usage: node first_paint_bench.mjs PROGRAM BARE-WINDOW SITE-FOLDER ORIGIN-PORT [RUNS]');
  process.exit(2);
}
const runs = Number(runsText);
const timeoutMs = 30000;

let firstPaintSeen = () => {};
const origin = http.createServer((request, response) => {
  if (request.url.startsWith('/first-paint')) firstPaintSeen();
  response.writeHead(204, { 'access-control-allow-origin': '*' });
  response.end();
});
await new Promise((resolve, reject) => origin.once('error', reject).listen(Number(port), '127.0.0.1', resolve));

const work = await mkdtemp(path.join(tmpdir(), 'morvantile-bench-'));
const background = [];
try {
  // The bare window reads the page from disk: the same files, with the root-
  // relative asset addresses made relative to the page.
  const pageFolder = path.join(work, 'site');
  await cp(site, pageFolder, { recursive: true });
  const page = path.join(pageFolder, 'index.html');
  await writeFile(page, (await readFile(page, 'utf8')).replaceAll('"/assets/', '"assets/'));

  const display = await startLine('Xvfb', ['-displayfd', '1', '-screen', '0', '1600x1000x24', '-nolisten', 'tcp', '-noreset'], /^(\d+)\n/);
  const baseEnv = { PATH: process.env.PATH, LANG: 'C.UTF-8', DISPLAY: `:${display}`, GDK_BACKEND: 'x11', NO_AT_BRIDGE: '1', LIBGL_ALWAYS_SOFTWARE: '1' };
  baseEnv.DBUS_SESSION_BUS_ADDRESS = await startLine('dbus-daemon', ['--session', '--nofork', '--nopidfile', '--print-address=1'], /^(\S+)\n/, baseEnv);

  const contenders = [
    { name: 'morvantile', command: program, args: [] },
    { name: 'bare WebKitGTK window', command: bareWindow, args: [page] },
  ];
  for (const contender of contenders) await timeToFirstPaint(contender, baseEnv); // warm-up, not counted
  const times = contenders.map(() => []);
  for (let run = 0; run < runs; run++) {
    for (const [index, contender] of contenders.entries()) times[index].push(await timeToFirstPaint(contender, baseEnv));
  }

  const ratios = times[0].map((time, run) => time / times[1][run]);
  console.log(`Cold start to first paint of the entry page, ${runs} runs each after one warm-up (milliseconds):`);
  for (const [index, contender] of contenders.entries()) console.log(`  ${contender.name.padEnd(24)} ${summary(times[index], 0)}`);
  console.log(`  ratio morvantile / bare    ${summary(ratios, 3)}   (goal: median within 1.15)`);
} finally {
  for (const child of background.reverse()) child.kill('SIGTERM');
  origin.close();
  await rm(work, { recursive: true, force: true, maxRetries: 5 });
}

async function timeToFirstPaint({ command, args }, baseEnv) {
  const folders = await mkdtemp(path.join(work, 'run-'));
  const env = { ...baseEnv, HOME: folders, XDG_DATA_HOME: `${folders}/data`, XDG_CONFIG_HOME: `${folders}/config`, XDG_CACHE_HOME: `${folders}/cache` };
  const started = process.hrtime.bigint();
  const child = spawn(command, args, { env, stdio: 'ignore' });
  const exited = new Promise((resolve) => child.once('exit', resolve));
  try {
    await new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error(`${command} showed no first paint within ${timeoutMs} ms`)), timeoutMs);
      firstPaintSeen = () => {
        clearTimeout(timer);
        resolve();
      };
      child.once('exit', (code) => reject(new Error(`${command} exited with ${code} before its first paint`)));
    });
    const elapsed = Number(process.hrtime.bigint() - started) / 1e6;
    firstPaintSeen = () => {};
    return elapsed;
  } finally {
    child.kill('SIGTERM');
    await exited;
    await rm(folders, { recursive: true, force: true, maxRetries: 5 }).catch(() => {}); // its web process may still be ending
  }
}

// Starts a background process and answers the first match of its output.
function startLine(command, args, pattern, env = process.env) {
  const child = spawn(command, args, { env, stdio: ['ignore', 'pipe', 'ignore'] });
  background.push(child);
  return new Promise((resolve, reject) => {
    let output = '';
    child.stdout.on('data', (chunk) => {
      output += chunk;
      const match = output.match(pattern);
      if (match) resolve(match[1]);
    });
    child.once('exit', (code) => reject(new Error(`${command} ended with ${code}`)));
  });
}

function summary(values, digits) {
  const sorted = [...values].sort((a, b) => a - b);
  const median = sorted.length % 2 ? sorted[(sorted.length - 1) / 2] : (sorted[sorted.length / 2 - 1] + sorted[sorted.length / 2]) / 2;
  const f = (v) => v.toFixed(digits).padStart(8);
  return `min ${f(sorted[0])}  median ${f(median)}  max ${f(sorted.at(-1))}`;
}
