// Flashcards benchmark (see run): the review queue and the study statistics
// of an account with 100 000 cards and 1 000 000 reviews on SQLite, rating
// throughput, and the drawing time of the shared chart (365 columns) and
// heat map (53 weeks) in headless Chromium. Each figure is printed beside its
// budget and GET /api/iam/me, the lightest signed-in request, measured in the
// same run. Asserts nothing.
//
//   node bench/flashcards/bench.mjs <server binary> <web build folder> [rounds]
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { median, signIn, startServer } from '../support/local-server.mjs';

const require = createRequire(new URL('../web/package.json', import.meta.url));
const { chromium } = require('playwright-core');
const ts = createRequire(new URL('../../web/app/package.json', import.meta.url))('typescript');

const [serverBinary, webRoot, roundsText] = process.argv.slice(2);
const ROUNDS = Number(roundsText) || 200;
const here = new URL('.', import.meta.url).pathname;
const chartsDir = new URL('../../web/app/src/ui/charts/', import.meta.url).pathname;
const work = mkdtempSync(join(tmpdir(), 'morvantile-bench-flashcards-'));
const dataDir = join(work, 'data');

const p99 = (values) => [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(values.length * 0.99))];
const row = (name, p50, p99v, budget, peer) =>
  console.log(`${name.padEnd(30)} ${p50.toFixed(2).padStart(8)} ${p99v.toFixed(2).padStart(8)} ${budget === undefined ? ''.padStart(10) : String(budget).padStart(10)} ${(p50 / peer).toFixed(2).padStart(9)}${budget === undefined ? '' : p99v <= budget ? '  (within budget at p99)' : '  (OVER budget at p99)'}`);

const server = await startServer(serverBinary, { dataDir, webRoot });
const browser = await chromium.launch({ executablePath: execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim() });
try {
  const context = await browser.newContext();
  const page = await context.newPage();
  await signIn(page, { origin: server.origin, dataDir }, 'bench@example.com');
  const cookie = (await context.cookies()).map((c) => `${c.name}=${c.value}`).join('; ');
  const headers = { Cookie: cookie, Origin: server.origin };
  const call = async (method, path, body) => {
    const answer = await fetch(server.origin + path, {
      method, headers: { ...headers, ...(body ? { 'Content-Type': 'application/json' } : {}) }, body: body ? JSON.stringify(body) : undefined,
    });
    const text = await answer.text();
    if (answer.status >= 300) throw new Error(`${method} ${path} answered ${answer.status}: ${text.slice(0, 200)}`);
    return text;
  };
  const account = JSON.parse(await call('GET', '/api/account')).account.id;
  console.log(execFileSync('python3', [join(here, 'seed.py'), join(dataDir, 'morvantile.db'), account, join(here, 'seed.sql')]).toString().trim());

  const timed = async (path) => {
    const samples = [];
    for (let i = 0; i < ROUNDS; i += 1) {
      const start = performance.now();
      await call('GET', path);
      samples.push(performance.now() - start);
    }
    return [median(samples), p99(samples)];
  };
  const stats = JSON.parse(await call('GET', '/api/flashcards/stats'));
  console.log(`${stats.cardsTotal} cards, ${stats.reviewsTotal} reviews, ${stats.dueNow} due now, ${stats.newCards} new`);
  const peer = await timed('/api/iam/me');
  console.log(`${ROUNDS} requests each, one connection at a time, loopback, SQLite`);
  console.log(`${'run'.padEnd(30)} ${'p50 ms'.padStart(8)} ${'p99 ms'.padStart(8)} ${'budget ms'.padStart(10)} ${'p50 / me'.padStart(9)}`);
  row('GET /api/iam/me (peer)', peer[0], peer[1], undefined, peer[0]);
  const [q50, q99] = await timed('/api/review/queue');
  row('review queue (20 cards)', q50, q99, 20, peer[0]);
  const tag = stats.tags[0].tagId;
  const [t50, t99] = await timed(`/api/review/queue?tagId=${tag}`);
  row('review queue of one tag', t50, t99, 20, peer[0]);
  const [s50, s99] = await timed('/api/flashcards/stats');
  row('study statistics', s50, s99, 20, peer[0]);

  const queue = JSON.parse(await call('GET', '/api/review/queue?limit=200'));
  const started = performance.now();
  for (const card of queue) {
    await call('POST', `/api/cards/${card.id}/reviews`, {
      mode: 'scheduled', rating: 3, response: { kind: 'text', value: 'answer' }, durationMs: 1500, attemptId: crypto.randomUUID(),
    });
  }
  const seconds = (performance.now() - started) / 1000;
  console.log(`ratings: ${queue.length} in ${seconds.toFixed(2)} s, ${(queue.length / seconds).toFixed(0)} a second, one at a time`);

  // The drawing modules, compiled from their sources and served to the page on the server's origin.
  await page.route('**/bench-charts/**', async (route) => {
    const name = new URL(route.request().url()).pathname.split('/').pop();
    const source = readFileSync(join(chartsDir, `${name}.ts`), 'utf8');
    const output = ts.transpileModule(source, { compilerOptions: { module: ts.ModuleKind.ESNext, target: ts.ScriptTarget.ES2022 } }).outputText;
    await route.fulfill({ contentType: 'text/javascript', body: output.replace(/from '\.\/([\w-]+)'/g, "from '/bench-charts/$1'") });
  });
  await page.goto(`${server.origin}/terms`);
  const draws = await page.evaluate(async () => {
    const chart = await import('/bench-charts/draw-chart');
    const heat = await import('/bench-charts/draw-heat-map');
    const colours = { ink: '#111', inkMuted: '#777', accent: '#1e79ec', surface: '#fff', hairline: '#e3e3e6', mid: '#c9c9ce' };
    const canvas = document.createElement('canvas');
    canvas.width = 1200 * 2; canvas.height = 240 * 2;
    document.body.append(canvas);
    const ctx = canvas.getContext('2d');
    ctx.setTransform(2, 0, 0, 2, 0, 0);
    const labels = Array.from({ length: 365 }, (_, i) => `d${i}`);
    const data = {
      labels,
      series: [
        { name: 'Reviews', kind: 'bar', values: labels.map((_, i) => (i % 7 === 3 ? null : 20 + ((i * 37) % 90))) },
        { name: 'Average', kind: 'line', values: labels.map((_, i) => 40 + 20 * Math.sin(i / 20)) },
      ],
      refLines: [{ value: 60, label: 'Goal' }],
    };
    const chartTimes = [];
    for (let i = 0; i < 60; i += 1) {
      const start = performance.now();
      chart.drawChart(ctx, data, { label: 'bench' }, colours, { width: 1200, height: 240, t: i % 2 ? 1 : 0.5, hovered: i % 365 });
      ctx.getImageData(0, 0, 1, 1);
      chartTimes.push(performance.now() - start);
    }
    // 53 weeks of cells, every one with a level.
    const cells = Array.from({ length: 371 }, (_, i) => ({ iso: `c${i}`, column: Math.floor(i / 7), row: i % 7, future: i > 364 }));
    const levels = new Map(cells.map((cell, i) => [cell.iso, (i % 6) - 1]));
    const geometry = heat.heatMapGeometry(900, 53, true);
    const months = Array.from({ length: 12 }, (_, m) => ({ column: m * 4 + 1, span: 4, text: 'Mon' }));
    const heatTimes = [];
    for (let i = 0; i < 60; i += 1) {
      const start = performance.now();
      heat.drawHeatMap(ctx, { geometry, cells, levels, months, weekStartDay: 1, showWeekdays: true, colours, motion: 'none', elapsed: Infinity, selected: i % 365 });
      ctx.getImageData(0, 0, 1, 1);
      heatTimes.push(performance.now() - start);
    }
    return { chartTimes, heatTimes };
  });
  // The first drawing also compiles the drawing code; it is shown apart from the 59 after it.
  console.log(`${'drawing (59 after the first)'.padEnd(30)} ${'p50 ms'.padStart(8)} ${'p99 ms'.padStart(8)} ${'budget ms'.padStart(10)} ${'first ms'.padStart(9)}`);
  for (const [name, [first, ...samples]] of [['chart, 365 columns', draws.chartTimes], ['heat map, 53 weeks', draws.heatTimes]]) {
    const a = median(samples), b = p99(samples);
    console.log(`${name.padEnd(30)} ${a.toFixed(2).padStart(8)} ${b.toFixed(2).padStart(8)} ${'16'.padStart(10)} ${first.toFixed(2).padStart(9)}  (${b <= 16 ? 'within' : 'OVER'} one frame at p99)`);
  }
} finally {
  await browser.close();
  server.child.kill('SIGTERM');
  rmSync(work, { recursive: true, force: true });
}
