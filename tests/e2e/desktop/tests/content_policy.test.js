// The page runs under the shell's content security policy: the entry page's
// own inline script (hashed at build time) runs, anything injected later does
// not, inline styles apply, and fetch reaches the web origin and nothing else.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { fixtureSite, startDesktopSession, webOrigin } from '../harness/desktop_session.js';
import { startLoopbackHttpServer } from '../harness/loopback_http_server.js';

test('only the inline scripts listed by hash run, while inline styles apply', { timeout: 120000 }, async (t) => {
  const desktop = await startDesktopSession();
  t.after(() => desktop.close());
  const { driver } = desktop;

  // The policy lists the hash of the entry page's inline script, and style-src keeps 'unsafe-inline'.
  const html = await readFile(path.join(fixtureSite, 'index.html'), 'utf8');
  const inlineScript = html.match(/<script>([\s\S]*?)<\/script>/)[1];
  const hash = `'sha256-${createHash('sha256').update(inlineScript).digest('base64')}'`;
  const policy = await driver.executeAsyncScript(
    'const done = arguments[0]; fetch("/index.html").then((r) => done(r.headers.get("content-security-policy")));',
  );
  const directives = Object.fromEntries(
    policy.split(';').map((d) => d.trim().split(/\s+/)).filter((d) => d[0]).map(([name, ...sources]) => [name, sources]),
  );
  assert.ok(directives['script-src'].includes(hash), `script-src lists ${hash}: ${policy}`);
  assert.ok(directives['style-src'].includes("'unsafe-inline'"), policy);
  assert.ok(!directives['style-src'].some((source) => /^'(sha256-|nonce-)/.test(source)), `style-src has no hash or nonce: ${policy}`);
  assert.equal(await driver.executeScript('return window.hashedInlineScriptRan === true'), true);

  const outcome = await driver.executeAsyncScript(`
    const done = arguments[0];
    const violations = [];
    document.addEventListener('securitypolicyviolation', (event) => violations.push(event.violatedDirective));
    const script = document.createElement('script');
    script.textContent = 'window.injectedScriptRan = true;';
    document.head.append(script);
    const style = document.createElement('style');
    style.textContent = '#attribute-styled { color: rgb(1, 2, 3); }';
    document.head.append(style);
    let evalRan = false;
    try { evalRan = eval('true'); } catch {}
    setTimeout(() => done({
      injectedScriptRan: window.injectedScriptRan === true,
      evalRan,
      violations,
      inlineRule: getComputedStyle(document.getElementById('inline-styled')).color,
      styleAttribute: getComputedStyle(document.getElementById('attribute-styled')).backgroundColor,
      injectedRule: getComputedStyle(document.getElementById('attribute-styled')).color,
    }), 200);
  `);
  assert.equal(outcome.injectedScriptRan, false, 'an inline script whose hash is not listed is blocked');
  assert.equal(outcome.evalRan, false, 'eval is blocked');
  assert.ok(outcome.violations.some((d) => d.startsWith('script-src')), `violations: ${outcome.violations}`);
  assert.equal(outcome.inlineRule, 'rgb(10, 20, 30)');
  assert.equal(outcome.styleAttribute, 'rgb(40, 50, 60)');
  assert.equal(outcome.injectedRule, 'rgb(1, 2, 3)');
});

test('the page may compile WebAssembly', { timeout: 120000 }, async (t) => {
  const desktop = await startDesktopSession();
  t.after(() => desktop.close());
  const result = await desktop.driver.executeAsyncScript(`
    const done = arguments[0];
    fetch('/assets/graph-7a13d2.wasm').then((r) => r.arrayBuffer()).then((bytes) => WebAssembly.compile(bytes))
      .then((module) => done(module instanceof WebAssembly.Module), (error) => done(String(error)));
  `);
  assert.equal(result, true);
});

test('fetch reaches the web origin and no other address', { timeout: 120000 }, async (t) => {
  const origin = new URL(webOrigin);
  const webOriginServer = await startLoopbackHttpServer(Number(origin.port));
  t.after(() => webOriginServer.close());
  const otherServer = await startLoopbackHttpServer();
  t.after(() => otherServer.close());
  const desktop = await startDesktopSession();
  t.after(() => desktop.close());

  const fetchScript = `
    const [address, done] = arguments;
    fetch(address, { cache: 'no-store' }).then((r) => r.json()).then((body) => done({ body }), (error) => done({ error: String(error) }));
  `;
  const cases = [
    { address: `${webOrigin}/api/iam/me`, server: webOriginServer, reached: true },
    { address: `${otherServer.url}/api/iam/me`, server: otherServer, reached: false },
    { address: `http://localhost:${otherServer.port}/elsewhere`, server: otherServer, reached: false },
  ];
  for (const { address, server, reached } of cases) {
    const requestsOf = () => server.requests.filter((request) => request.url === new URL(address).pathname).length;
    const before = requestsOf();
    const answer = await desktop.driver.executeAsyncScript(fetchScript, address);
    if (reached) {
      assert.deepEqual(answer, { body: { answeredBy: server.port } }, address);
      assert.equal(requestsOf(), before + 1, `${address} was requested`);
    } else {
      assert.ok(answer.error, `${address} is refused: ${JSON.stringify(answer)}`);
      assert.equal(requestsOf(), before, `${address} never left the page`);
    }
  }
});
