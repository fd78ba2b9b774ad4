// Measures what the dashboard costs before its first render, in headless
// Chromium against the real server: the script bytes it loads (gzip and
// Brotli) and the time from navigation start to the rendered dashboard,
// beside the time the same browser needs to paint a static page with the same
// loading screen. Prints figures with their budgets; asserts nothing.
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
const RATIO_BUDGET = 1.5;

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
    await context.addInitScript(() => {
      new MutationObserver((_records, observer) => {
        const heading = document.querySelector('main h1');
        if (heading?.textContent === 'Modules') {
          window.__firstRender = performance.now();
          observer.disconnect();
          console.debug('bench: first render');
        }
      }).observe(document, { subtree: true, childList: true, characterData: true });
    });
    const signal = (page, text) => page.waitForEvent('console', { predicate: (message) => message.text() === text, timeout: 30000 });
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
    const peer = await peerContext.newPage();
    const painted = signal(peer, 'bench: first paint');
    await peer.goto(`${origin}/static-peer.html`);
    await painted;
    peerTimes.push(await peer.evaluate(() => performance.getEntriesByName('first-contentful-paint')[0].startTime));
    await peerContext.close();
  }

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
  console.log(`first dashboard render: median ${app.toFixed(0)} ms over ${runs} cold loads`);
  console.log(`static loading page, first paint: median ${peer.toFixed(0)} ms (same browser, same run)`);
  console.log(`ratio ${(app / peer).toFixed(2)} (budget ${RATIO_BUDGET})`);
} finally {
  await browser.close();
  child.kill('SIGTERM');
  await new Promise((resolve) => child.once('exit', resolve));
  rmSync(work, { recursive: true, force: true });
}
