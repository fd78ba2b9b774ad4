// The app-private origin serves the embedded site: every route of the
// single-page application gets the entry page, and assets come back exactly
// as they were built, with the content type their extension calls for.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { fixtureSite, startDesktopSession } from '../harness/desktop_session.js';

const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');

// In-page: fetch a path and answer status, content type, policy and the body as Base64.
const fetchScript = `
  const [address, done] = arguments;
  fetch(address).then(async (response) => {
    const bytes = new Uint8Array(await response.arrayBuffer());
    let binary = '';
    for (const byte of bytes) binary += String.fromCharCode(byte);
    done({ status: response.status, type: response.headers.get('content-type'),
           policy: response.headers.get('content-security-policy'), body: btoa(binary) });
  }, (error) => done({ error: String(error) }));
`;

async function fetchFromPage(driver, address) {
  const answer = await driver.executeAsyncScript(fetchScript, address);
  assert.equal(answer.error, undefined, `fetch ${address}`);
  return { ...answer, body: Buffer.from(answer.body, 'base64') };
}

const mediaType = (contentType) => (contentType ?? '').split(';')[0].trim().toLowerCase();

test('routes of the single-page application load the entry page', { timeout: 120000 }, async (t) => {
  const desktop = await startDesktopSession();
  t.after(() => desktop.close());
  const entryPage = await readFile(path.join(fixtureSite, 'index.html'));

  await desktop.driver.get(desktop.appUrl('/notes/0b6f3f0e-8a53-4c1e-9a55-3f1d2c4b5a69'));
  assert.equal(await desktop.driver.executeScript('return !!document.getElementById("entry-page") && window.hashedInlineScriptRan'), true);
  assert.equal(new URL(await desktop.driver.getCurrentUrl()).pathname, '/notes/0b6f3f0e-8a53-4c1e-9a55-3f1d2c4b5a69');

  for (const route of ['/', '/index.html', '/notes/', '/notes/0b6f3f0e-8a53-4c1e-9a55-3f1d2c4b5a69', '/schedule/week?day=2026-12-18', '/a/deep/route/with.dot']) {
    const answer = await fetchFromPage(desktop.driver, route);
    assert.equal(answer.status, 200, route);
    assert.equal(mediaType(answer.type), 'text/html', route);
    assert.equal(sha256(answer.body), sha256(entryPage), `${route} answers the entry page`);
    assert.match(answer.policy ?? '', /script-src/, `${route} carries the content security policy`);
  }
});

test('assets come back byte-identical with the content type of their extension', { timeout: 120000 }, async (t) => {
  const desktop = await startDesktopSession();
  t.after(() => desktop.close());

  const cases = [
    ['/assets/fixture-8b2e47.js', 'text/javascript'],
    ['/assets/fixture-5d1c9a.css', 'text/css'],
    ['/assets/data-91ab3c.json', 'application/json'],
    ['/assets/icon-2be9f0.svg', 'image/svg+xml'],
    ['/assets/pixel-0c4f1e.png', 'image/png'],
    ['/assets/graph-7a13d2.wasm', 'application/wasm'],
    ['/assets/blob-44de10.bin', 'application/octet-stream'],
  ];
  for (const [asset, type] of cases) {
    const onDisk = await readFile(path.join(fixtureSite, asset));
    const answer = await fetchFromPage(desktop.driver, asset);
    assert.equal(answer.status, 200, asset);
    assert.equal(mediaType(answer.type), type, asset);
    assert.equal(answer.body.length, onDisk.length, `${asset} length`);
    assert.equal(sha256(answer.body), sha256(onDisk), `${asset} bytes`);
    assert.equal(answer.policy, null, `${asset} is not a document and carries no policy`);
  }
});
