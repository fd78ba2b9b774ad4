// Keystroke-to-paint latency in the note editor with a 1 MB note, in headless
// Chromium against the real server, beside a plain textarea holding the same
// text in the same browser and run. A key's latency runs from its keydown
// event to the first task after the next animation frame (the frame that
// paints it). Typing starts a second after the note opens, as when a person
// clicks into a note and starts to type, so the figures are those of typing
// and not of the opening's own work. Prints figures with the 16 ms budget;
// asserts nothing.
//
//   node bench/notes/keystroke.mjs <server binary> <web build folder> [keys]
//   (NOTE_BYTES=10000 to compare with a small note)
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { signIn, startServer } from '../support/local-server.mjs';

// playwright-core is installed for the web benchmark; this one borrows it.
const { chromium } = createRequire(new URL('../web/package.json', import.meta.url))('playwright-core');

const [serverBinary, webRoot, keysText] = process.argv.slice(2);
const KEYS = Number(keysText) || 120;
const BUDGET_MS = 16;
const SETTLE_MS = 1000;
const NOTE_BYTES = Number(process.env.NOTE_BYTES) || 990_000;

const work = mkdtempSync(join(tmpdir(), 'morvantile-bench-keystroke-'));
const dataDir = join(work, 'data');

/** Markdown paragraphs and headings adding up to about `bytes` bytes. */
function largeNote(bytes) {
  const lines = [];
  let size = 0;
  for (let index = 0; size < bytes; index++) {
    const line = index % 20 === 0
      ? `## Section ${index / 20}`
      : `Line ${index}: the quick brown fox jumps over the lazy dog, *again* and **again**, with \`code\` now and then.`;
    lines.push(line);
    size += line.length + 1;
  }
  return `${lines.join('\n')}\n`;
}

/** Installs the latency probe: keydown time to the first task after the next frame. */
const installProbe = () => {
  window.__latencies = [];
  window.addEventListener('keydown', (event) => {
    const start = event.timeStamp;
    requestAnimationFrame(() => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => window.__latencies.push(performance.now() - start);
      channel.port2.postMessage(null);
    });
  }, true);
};

async function typeKeys(page) {
  await page.waitForTimeout(SETTLE_MS);
  await page.evaluate(() => { window.__latencies = []; });
  for (let index = 0; index < KEYS; index++) {
    await page.keyboard.press(index % 10 === 9 ? 'Space' : 'KeyA');
    await page.waitForTimeout(30);
  }
  await page.waitForFunction((count) => window.__latencies.length >= count, KEYS);
  return page.evaluate(() => window.__latencies);
}

const percentile = (values, share) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(share * sorted.length))];
};
const describe = (values) => `median ${percentile(values, 0.5).toFixed(1)} ms, p95 ${percentile(values, 0.95).toFixed(1)} ms`;

const { child, origin } = await startServer(serverBinary, { dataDir, webRoot });
const browser = await chromium.launch({
  executablePath: execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim(),
  args: ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'],
});
try {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  const page = await context.newPage();
  const email = 'keystroke-bench@example.test';
  await signIn(page, { origin, dataDir }, email);

  const text = largeNote(NOTE_BYTES);
  const noteId = await page.evaluate(async (body) => {
    const created = await fetch('/api/notes', {
      method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify({ folderId: null, title: 'Large note' }),
    }).then((response) => response.json());
    const saved = await fetch(`/api/notes/${created.id}`, {
      method: 'PATCH', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify({ version: created.version, body }),
    });
    if (!saved.ok) throw new Error(`could not store the large note: ${saved.status} ${await saved.text()}`);
    return created.id;
  }, text);

  await page.addInitScript(installProbe);
  await page.goto(`${origin}/notes/${noteId}`);
  const line = page.locator('.cm-line', { hasText: 'Line 5:' }).first();
  await line.waitFor();
  await line.click();
  await page.keyboard.press('End');
  const editor = await typeKeys(page);

  const peer = await context.newPage();
  await peer.setContent('<textarea style="width: 90vw; height: 90vh"></textarea>');
  await peer.evaluate(installProbe);
  await peer.evaluate((value) => {
    const area = document.querySelector('textarea');
    area.value = value;
    area.focus();
    area.setSelectionRange(200, 200);
  }, text);
  const textarea = await typeKeys(peer);

  const kb = (Buffer.byteLength(text) / 1e6).toFixed(2);
  console.log(`keystroke to paint, ${KEYS} keys in a ${kb} MB note:`);
  console.log(`  note editor  ${describe(editor)}   (budget ${BUDGET_MS} ms, median ${(percentile(editor, 0.5) / BUDGET_MS).toFixed(2)} of budget)`);
  console.log(`  textarea     ${describe(textarea)}   (plain textarea with the same text, same run)`);
  console.log(`  ratio of medians ${(percentile(editor, 0.5) / percentile(textarea, 0.5)).toFixed(2)}`);
} finally {
  await browser.close();
  child.kill('SIGTERM');
  await new Promise((resolve) => child.once('exit', resolve));
  rmSync(work, { recursive: true, force: true });
}
