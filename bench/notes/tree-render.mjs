// Times the notes tree in headless Chromium against the real server, with
// 10 000 notes in 1 000 folders (100 top-level folders of 9 subfolders, 10
// notes in each): navigation start to the first painted tree row, and a click
// on a closed folder to its rows. The peer is a static page with as many rows
// as the first render shows, served by the same server in the same run.
// Prints figures with their budget; asserts nothing.
//
//   node bench/notes/tree-render.mjs <server binary> <web build folder> [runs]
import { execFileSync } from 'node:child_process';
import { cpSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { median, signIn, startServer } from '../support/local-server.mjs';

// playwright-core is installed once for the web benchmarks.
const { chromium } = createRequire(new URL('../web/package.json', import.meta.url))('playwright-core');

const [serverBinary, distDir, runsText] = process.argv.slice(2);
const runs = Number(runsText) || 5;
const RENDER_BUDGET_MS = 100;
const TOP_FOLDERS = 100;
const SUBFOLDERS = 9;
const NOTES_PER_FOLDER = 10;

const work = mkdtempSync(join(tmpdir(), 'morvantile-bench-tree-'));
const webRoot = join(work, 'web');
const dataDir = join(work, 'data');
cpSync(distDir, webRoot, { recursive: true });
// The peer: a static page with as many rows as the tree's first render (the top-level folders).
const peerRows = Array.from({ length: TOP_FOLDERS }, (_, i) => `<div role="treeitem" style="height:32px">Area ${i}</div>`).join('');
writeFileSync(join(webRoot, 'static-tree-peer.html'), `<!doctype html><html><body><div role="tree">${peerRows}</div></body></html>`);

/** Runs `calls` (functions answering promises) with at most `width` at once. */
async function inParallel(calls, width) {
  const results = new Array(calls.length);
  let next = 0;
  await Promise.all(Array.from({ length: width }, async () => {
    while (next < calls.length) {
      const at = next++;
      results[at] = await calls[at]();
    }
  }));
  return results;
}

/** Seeds the tree through the API with the page's session cookie. */
async function seed(cookie) {
  const post = async (path, body) => {
    const response = await fetch(`${origin}${path}`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json', Origin: origin, Cookie: cookie },
      body: JSON.stringify(body),
    });
    if (!response.ok) throw new Error(`${path}: ${response.status} ${await response.text()}`);
    return (await response.json()).id;
  };
  const tops = await inParallel(
    Array.from({ length: TOP_FOLDERS }, (_, top) => () => post('/api/note-folders', { name: `Area ${String(top).padStart(3, '0')}`, parentId: null })),
    8,
  );
  const subs = await inParallel(
    tops.flatMap((parentId, top) =>
      Array.from({ length: SUBFOLDERS }, (_, sub) => () => post('/api/note-folders', { name: `Topic ${top}-${sub}`, parentId }))),
    8,
  );
  const folders = [...tops, ...subs];
  await inParallel(
    folders.flatMap((folderId, index) =>
      Array.from({ length: NOTES_PER_FOLDER }, (_, n) => () => post('/api/notes', { folderId, title: `Note ${index}-${n}` }))),
    8,
  );
  return folders.length;
}

// In the page: when the first tree row is painted (ms from navigation start),
// and how long after the last tree read (snapshot or listing) arrived.
const FIRST_ROW = () => new Promise((resolve) => {
  const done = () => requestAnimationFrame(() => {
    const at = performance.now();
    const reads = performance.getEntriesByType('resource').filter((entry) => /\/api\/notes\/(tree|children)/.test(entry.name));
    resolve({ at, sinceData: reads.length ? at - Math.max(...reads.map((entry) => entry.responseEnd)) : at });
  });
  if (document.querySelector('[role="tree"] [role="treeitem"]')) return done();
  const observer = new MutationObserver(() => {
    if (!document.querySelector('[role="tree"] [role="treeitem"]')) return;
    observer.disconnect();
    done();
  });
  observer.observe(document.documentElement, { childList: true, subtree: true });
});

const { child, origin } = await startServer(serverBinary, { dataDir, webRoot });
const browser = await chromium.launch({
  executablePath: execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim(),
  args: ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'],
});
try {
  const email = 'tree-bench@example.test';
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  const page = await context.newPage();
  page.on('pageerror', (error) => console.log(`page error: ${error.message}`));
  await signIn(page, { origin, dataDir }, email);
  const started = Date.now();
  const cookie = (await context.cookies()).map((c) => `${c.name}=${c.value}`).join('; ');
  const folderCount = await seed(cookie);
  console.log(`seeded ${folderCount} folders and ${folderCount * NOTES_PER_FOLDER} notes in ${((Date.now() - started) / 1000).toFixed(1)} s`);

  const treeTimes = [];
  const renderTimes = [];
  const openTimes = [];
  let rowsShown = 0;
  for (let run = 0; run < runs; run++) {
    await page.goto(`${origin}/notes`, { waitUntil: 'commit' });
    const first = await page.evaluate(FIRST_ROW);
    treeTimes.push(first.at);
    renderTimes.push(first.sinceData);
    await page.waitForFunction((count) => document.querySelectorAll('[role="tree"] [role="treeitem"]').length >= count, TOP_FOLDERS);
    rowsShown = await page.evaluate(() => document.querySelectorAll('[role="tree"] [role="treeitem"]').length);
    // A click with no pointer over the row first, so no prefetch helps it.
    openTimes.push(await page.evaluate((name) => new Promise((resolve) => {
      const row = document.querySelector(`[role="treeitem"][aria-label="${name}"]`);
      const start = performance.now();
      const observer = new MutationObserver(() => {
        if (!row.querySelector('[role="group"] [role="treeitem"]')) return;
        observer.disconnect();
        requestAnimationFrame(() => resolve(performance.now() - start));
      });
      observer.observe(row, { childList: true, subtree: true });
      setTimeout(() => resolve(Number.NaN), 20_000);
      row.querySelector('.tree-row').click();
    }), `Area ${String(10 + run).padStart(3, '0')}`));
  }

  // Its own context: the application's service worker would answer this address with the application.
  const peerContext = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  const peerPage = await peerContext.newPage();
  const peerTimes = [];
  for (let run = 0; run < runs; run++) {
    await peerPage.goto(`${origin}/static-tree-peer.html`, { waitUntil: 'commit' });
    peerTimes.push((await peerPage.evaluate(FIRST_ROW)).at);
  }
  await peerContext.close();

  const tree = median(treeTimes);
  const peer = median(peerTimes);
  const open = median(openTimes);
  console.log(`notes tree: ${rowsShown} rows rendered ${median(renderTimes).toFixed(1)} ms after their data arrived (budget ${RENDER_BUDGET_MS} ms)`);
  console.log(`notes tree: first row ${tree.toFixed(1)} ms from navigation start, application start and sign-in check included`);
  console.log(`  static page with ${TOP_FOLDERS} rows: ${peer.toFixed(1)} ms; ratio ${(tree / peer).toFixed(2)}`);
  console.log(`notes tree: opening a closed folder ${open.toFixed(1)} ms (budget ${RENDER_BUDGET_MS} ms)`);
  await context.close();
} finally {
  await browser.close();
  child.kill();
  rmSync(work, { recursive: true, force: true });
}
