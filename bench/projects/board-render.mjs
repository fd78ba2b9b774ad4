// Times a project board of 2 000 cards (four columns of 500) in headless
// Chromium against the real server: navigation start to the first painted
// card and the render after the board's data arrived (budget 100 ms, peer: a
// static page with as many cards), and a card move to the painted frame that
// shows it (budget 16 ms, peer: a frame of a page that changes one line).
// The move goes through the same optimistic path as a drop, started from the
// keyboard (Alt+ArrowRight) so that no pointer timing enters the figure.
// Prints figures with their budget; asserts nothing.
//
//   node bench/projects/board-render.mjs <server binary> <web build folder> [runs]
import { execFileSync } from 'node:child_process';
import { cpSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { median, signIn, startServer } from '../support/local-server.mjs';

const { chromium } = createRequire(new URL('../web/package.json', import.meta.url))('playwright-core');

const [serverBinary, distDir, runsText] = process.argv.slice(2);
const runs = Number(runsText) || 5;
const RENDER_BUDGET_MS = 100;
const FRAME_BUDGET_MS = 16;
const COLUMNS = ['Backlog', 'To do', 'Doing', 'Done'];
const CARDS_PER_COLUMN = 500;

const work = mkdtempSync(join(tmpdir(), 'morvantile-bench-board-'));
const webRoot = join(work, 'web');
const dataDir = join(work, 'data');
cpSync(distDir, webRoot, { recursive: true });
const peerCards = COLUMNS.map((column) => `<section><h2>${column}</h2><ul>${
  Array.from({ length: CARDS_PER_COLUMN }, (_, i) => `<li class="board-card"><a href="#">${column} card ${i}</a></li>`).join('')}</ul></section>`).join('');
writeFileSync(join(webRoot, 'static-board-peer.html'),
  `<!doctype html><html><body><div style="display:flex">${peerCards}</div><p id="line">0</p></body></html>`);

async function inParallel(calls, width) {
  let next = 0;
  await Promise.all(Array.from({ length: width }, async () => {
    while (next < calls.length) await calls[next++]();
  }));
}

async function seed(cookie) {
  const post = async (path, body) => {
    const response = await fetch(`${origin}${path}`, {
      method: 'POST', headers: { 'Content-Type': 'application/json', Origin: origin, Cookie: cookie }, body: JSON.stringify(body),
    });
    if (!response.ok) throw new Error(`${path}: ${response.status} ${await response.text()}`);
    return response.json();
  };
  const project = await post('/api/projects', { name: 'Big board', statuses: COLUMNS });
  await inParallel(COLUMNS.flatMap((status) => Array.from({ length: CARDS_PER_COLUMN }, (_, i) => () =>
    post(`/api/projects/${project.id}/items`, { title: `${status} card ${i}`, status, ...(i % 7 === 0 ? { dueAt: '2030-01-01T12:00:00Z' } : {}) }))), 8);
  return project.id;
}

// In the page: when the first card is painted (ms from navigation start), and how long after the board read arrived.
const FIRST_CARD = () => new Promise((resolve) => {
  // A frame callback runs just before the frame paints.
  const done = () => requestAnimationFrame(() => {
    const at = performance.now();
    const reads = performance.getEntriesByType('resource').filter((entry) => /\/api\/projects\/[^/]+$/.test(entry.name));
    resolve({ at, sinceData: reads.length ? at - Math.max(...reads.map((entry) => entry.responseEnd)) : at });
  });
  if (document.querySelector('.board-card')) return done();
  const observer = new MutationObserver(() => {
    if (!document.querySelector('.board-card')) return;
    observer.disconnect();
    done();
  });
  observer.observe(document.documentElement, { childList: true, subtree: true });
});

// Moves the first card of the first column one column on, from the key press to the frame that shows it.
const MOVE_TO_PAINT = () => new Promise((resolve) => {
  const card = document.querySelector('.board-column .board-card a');
  const id = card.closest('[data-card-id]').dataset.cardId;
  card.focus();
  const start = performance.now();
  const observer = new MutationObserver(() => {
    const moved = document.querySelector(`[data-card-id="${id}"]`);
    if (!moved || moved.closest('section')?.getAttribute('aria-label') === 'Backlog') return;
    observer.disconnect();
    requestAnimationFrame(() => setTimeout(() => resolve(performance.now() - start)));
  });
  observer.observe(document.querySelector('.board'), { childList: true, subtree: true });
  card.dispatchEvent(new KeyboardEvent('keydown', { key: 'ArrowRight', code: 'ArrowRight', altKey: true, bubbles: true, cancelable: true }));
});

// The peer: one changed line to its painted frame.
const LINE_TO_PAINT = () => new Promise((resolve) => {
  const start = performance.now();
  document.getElementById('line').textContent = String(start);
  requestAnimationFrame(() => setTimeout(() => resolve(performance.now() - start)));
});

const { child, origin } = await startServer(serverBinary, { dataDir, webRoot });
const browser = await chromium.launch({
  executablePath: execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim(),
  args: ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'],
});
try {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  const page = await context.newPage();
  page.on('pageerror', (error) => console.log(`page error: ${error.message}`));
  await signIn(page, { origin, dataDir }, 'board-bench@example.test');
  const started = Date.now();
  const cookie = (await context.cookies()).map((c) => `${c.name}=${c.value}`).join('; ');
  const projectId = await seed(cookie);
  console.log(`seeded ${COLUMNS.length * CARDS_PER_COLUMN} cards in ${((Date.now() - started) / 1000).toFixed(1)} s`);

  const firstTimes = [];
  const renderTimes = [];
  const moveTimes = [];
  for (let run = 0; run < runs; run++) {
    await page.goto(`${origin}/projects/${projectId}`, { waitUntil: 'commit' });
    const first = await page.evaluate(FIRST_CARD);
    firstTimes.push(first.at);
    renderTimes.push(first.sinceData);
    await page.waitForSelector('.board[data-sortable]');
    await page.waitForTimeout(300);
    moveTimes.push(await page.evaluate(MOVE_TO_PAINT));
    await page.waitForTimeout(500);
  }

  const peerContext = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  const peerPage = await peerContext.newPage();
  const peerFirst = [];
  const peerFrames = [];
  for (let run = 0; run < runs; run++) {
    await peerPage.goto(`${origin}/static-board-peer.html`, { waitUntil: 'commit' });
    peerFirst.push((await peerPage.evaluate(FIRST_CARD)).at);
    peerFrames.push(await peerPage.evaluate(LINE_TO_PAINT));
  }
  await peerContext.close();

  const first = median(firstTimes);
  const peer = median(peerFirst);
  const move = median(moveTimes);
  const frame = median(peerFrames);
  console.log(`project board of 2000 cards: first frame painted ${median(renderTimes).toFixed(1)} ms after the board's data arrived (budget ${RENDER_BUDGET_MS} ms; the first 40 cards of each column, the rest in the next frames)`);
  console.log(`project board: first card ${first.toFixed(1)} ms from navigation start, application start and sign-in check included`);
  console.log(`  static page with 2000 cards: ${peer.toFixed(1)} ms; ratio ${(first / peer).toFixed(2)}`);
  console.log(`project board: card move to paint ${move.toFixed(1)} ms (budget ${FRAME_BUDGET_MS} ms)`);
  console.log(`  one changed line to paint: ${frame.toFixed(1)} ms; ratio ${(move / frame).toFixed(2)}`);
  await context.close();
} finally {
  await browser.close();
  child.kill();
  rmSync(work, { recursive: true, force: true });
}
