// Measures what the dashboard costs before its first render, in headless
// Chromium against the real server: the script bytes it loads (gzip and
// Brotli) and the time from navigation start to the rendered dashboard,
// beside the time the same browser needs to paint a static page with the same
// loading screen. Twice: on a cold first visit (empty caches, no service
// worker) and on a return visit (the service worker installed, its cache and
// the HTTP cache warm, and the peer page's cache warm too). Prints figures
// with their budgets; asserts nothing.
import { execFileSync } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';
import { chromium } from 'playwright-core';
import { median, signIn, startServer } from '../support/local-server.mjs';

const [serverBinary, distDir, runsText] = process.argv.slice(2);
const runs = Number(runsText) || 10;
const SCRIPT_BUDGET_KB = 90;
const COLD_RATIO_BUDGET = 2.0;
const RETURN_RATIO_BUDGET = 1.5;

const work = mkdtempSync(join(tmpdir(), 'morvantile-bench-web-'));
const webRoot = join(work, 'web');
const dataDir = join(work, 'data');
cpSync(distDir, webRoot, { recursive: true });
// The peer: the same entry page and loading screen, without any application script.
const entry = readFileSync(join(distDir, 'index.html'), 'utf8');
writeFileSync(join(webRoot, 'static-peer.html'),
  entry.replace(/<script type="module"[^>]*><\/script>/g, '').replace(/<link rel="modulepreload"[^>]*>/g, ''));

const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KB`;

const { child, origin } = await startServer(serverBinary, { dataDir, webRoot });
const browser = await chromium.launch({
  executablePath: execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim(),
  args: ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'],
});
try {
  const email = 'bench@example.test';
  const signInContext = await browser.newContext();
  const signInPage = await signInContext.newPage();
  await signIn(signInPage, { origin, dataDir }, email);
  const cookies = await signInContext.cookies();
  await signInContext.close();

  // Both pages report through the console: waiting in the page itself would
  // run the driver's own script there while the page is still loading.
  const signal = (page, text) => page.waitForEvent('console', { predicate: (message) => message.text() === text, timeout: 30000 });
  const reportFirstRender = () => {
    new MutationObserver((_records, observer) => {
      const heading = document.querySelector('main h1');
      if (heading?.textContent === 'Modules') {
        window.__firstRender = performance.now();
        observer.disconnect();
        console.debug('bench: first render');
      }
    }).observe(document, { subtree: true, childList: true, characterData: true });
  };
  /** Opens the dashboard in `context` and answers when it rendered, with the scripts loaded before. */
  const renderDashboard = async (context) => {
    const page = await context.newPage();
    const rendered = signal(page, 'bench: first render');
    await page.goto(`${origin}/`);
    await rendered;
    const measured = await page.evaluate(() => ({
      at: window.__firstRender,
      scripts: performance.getEntriesByType('resource')
        .filter((r) => r.responseEnd <= window.__firstRender && new URL(r.name).pathname.endsWith('.js'))
        .map((r) => new URL(r.name).pathname),
    }));
    return { page, ...measured };
  };
  /** Opens the static peer in `context` and answers its first paint. */
  const paintPeer = async (context) => {
    const peer = await context.newPage();
    const painted = signal(peer, 'bench: first paint');
    await peer.goto(`${origin}/static-peer.html`);
    await painted;
    const at = await peer.evaluate(() => performance.getEntriesByName('first-contentful-paint')[0].startTime);
    await peer.close();
    return at;
  };
  const reportFirstPaint = () => {
    new PerformanceObserver((entries, observer) => {
      if (!entries.getEntriesByName('first-contentful-paint').length) return;
      observer.disconnect();
      console.debug('bench: first paint');
    }).observe({ type: 'paint', buffered: true });
  };
  const appTimes = [];
  const peerTimes = [];
  // The scripts every run loaded before its first render: what the render needs, not what idle preloading fetched in a slow run.
  let scriptsBeforeRender;
  for (let run = 0; run < runs; run++) {
    // A fresh context each time: empty HTTP cache, as on a first visit. The
    // service worker is left out: it registers after the load event, and its
    // precaching would otherwise still run while the next page is measured.
    const context = await browser.newContext({ serviceWorkers: 'block' });
    await context.addCookies(cookies);
    await context.addInitScript(reportFirstRender);
    const { page, ...measured } = await renderDashboard(context);
    appTimes.push(measured.at);
    if (process.env.WEB_BENCH_LIST && run === runs - 1) {
      console.log(await page.evaluate(() => performance.getEntriesByType('resource')
        .map((r) => `${r.startTime.toFixed(0).padStart(5)} ${r.responseEnd.toFixed(0).padStart(5)} ${new URL(r.name).pathname}`).join('\n')));
    }
    scriptsBeforeRender = scriptsBeforeRender ? scriptsBeforeRender.filter((path) => measured.scripts.includes(path)) : measured.scripts;

    await context.close();

    // The peer in a context of its own, so nothing the application page left running slows it.
    const peerContext = await browser.newContext({ serviceWorkers: 'block' });
    await peerContext.addInitScript(reportFirstPaint);
    peerTimes.push(await paintPeer(peerContext));
    await peerContext.close();
  }

  // Return visits: one context that has visited before, so the service worker
  // answers the entry page and the scripts from its cache. The peer gets a
  // context of its own that has loaded it before (its navigations are the
  // network's: the worker would answer them with the app shell).
  const returning = await browser.newContext({ serviceWorkers: 'allow' });
  await returning.addCookies(cookies);
  await returning.addInitScript(reportFirstRender);
  const first = await renderDashboard(returning);
  await first.page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30000 });
  await first.page.close();
  const returningPeer = await browser.newContext({ serviceWorkers: 'block' });
  await returningPeer.addInitScript(reportFirstPaint);
  await paintPeer(returningPeer);
  const returnAppTimes = [];
  const returnPeerTimes = [];
  for (let run = 0; run < runs; run++) {
    const { page, at } = await renderDashboard(returning);
    if (run === 0 && !(await page.evaluate(() => navigator.serviceWorker.controller !== null))) throw new Error('The return visit is not served by the service worker');
    await page.close();
    returnAppTimes.push(at);
    returnPeerTimes.push(await paintPeer(returningPeer));
  }
  await returning.close();
  await returningPeer.close();

  let raw = 0; let gzip = 0; let brotli = 0;
  for (const path of new Set(scriptsBeforeRender)) {
    const bytes = readFileSync(join(distDir, path));
    raw += bytes.length;
    gzip += gzipSync(bytes, { level: 9 }).length;
    brotli += brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
  }
  const app = median(appTimes);
  const peer = median(peerTimes);
  console.log(`scripts before the first dashboard render: ${new Set(scriptsBeforeRender).size} files, ${kb(raw)} raw`);
  console.log(`  gzip   ${kb(gzip)}   (budget ${SCRIPT_BUDGET_KB} KB, ${(gzip / 1024 / SCRIPT_BUDGET_KB).toFixed(2)} of budget)`);
  console.log(`  brotli ${kb(brotli)}   (budget ${SCRIPT_BUDGET_KB} KB, ${(brotli / 1024 / SCRIPT_BUDGET_KB).toFixed(2)} of budget)`);
  if (process.env.WEB_BENCH_LIST) console.log([...new Set(scriptsBeforeRender)].join("\n"));
  console.log(`cold first visit: first dashboard render median ${app.toFixed(0)} ms over ${runs} loads, ` +
    `static loading page first paint median ${peer.toFixed(0)} ms (same browser, same run)`);
  console.log(`  ratio ${(app / peer).toFixed(2)} (budget ${COLD_RATIO_BUDGET})`);
  const returnApp = median(returnAppTimes);
  const returnPeer = median(returnPeerTimes);
  console.log(`return visit (service worker and its cache): first dashboard render median ${returnApp.toFixed(0)} ms over ${runs} loads, ` +
    `static loading page first paint median ${returnPeer.toFixed(0)} ms`);
  console.log(`  ratio ${(returnApp / returnPeer).toFixed(2)} (budget ${RETURN_RATIO_BUDGET})`);
} finally {
  await browser.close();
  child.kill('SIGTERM');
  await new Promise((resolve) => child.once('exit', resolve));
  rmSync(work, { recursive: true, force: true });
}
