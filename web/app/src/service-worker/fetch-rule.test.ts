import { describe, expect, it } from 'vitest';
import { fetchRule } from './fetch-rule';

const origin = 'https://app.test';
const precached = new Set(['/assets/start-abc.js', '/assets/graph-engine.wasm', '/assets/katex.woff']);

describe('fetch rules', () => {
  it.each([
    // Navigations
    ['GET', 'navigate', '/', { kind: 'shell' }],
    ['GET', 'navigate', '/notes/abc?tab=2', { kind: 'shell' }],
    ['GET', 'navigate', '/index.html', { kind: 'shell' }],
    ['GET', 'navigate', '/robots.txt', { kind: 'network' }],
    ['GET', 'navigate', '/licences.TXT', { kind: 'network' }],
    ['GET', 'navigate', '/api/iam/verify', { kind: 'network' }],
    // Files
    ['GET', 'cors', '/assets/start-abc.js', { kind: 'file', path: '/assets/start-abc.js', precached: true }],
    ['GET', 'cors', '/assets/start-abc.js?v=1', { kind: 'file', path: '/assets/start-abc.js', precached: true }],
    ['GET', 'no-cors', '/assets/gone-old.js', { kind: 'file', path: '/assets/gone-old.js', precached: false }],
    ['GET', 'cors', '/assets/graph-engine.wasm', { kind: 'file', path: '/assets/graph-engine.wasm', precached: true }],
    ['GET', 'no-cors', '/brand/icon.svg', { kind: 'network' }],
    ['GET', 'no-cors', '/manifest.webmanifest', { kind: 'network' }],
    ['GET', 'no-cors', '/sw.js', { kind: 'network' }],
    // The API and everything that is not a read of this origin
    ['GET', 'cors', '/api/iam/me', { kind: 'network' }],
    ['GET', 'cors', '/api/assets/x.js', { kind: 'network' }],
    ['POST', 'cors', '/assets/start-abc.js', { kind: 'network' }],
    ['HEAD', 'navigate', '/', { kind: 'network' }],
    ['GET', 'cors', 'https://blobs.test/assets/start-abc.js', { kind: 'network' }],
    ['GET', 'navigate', 'http://app.test/', { kind: 'network' }],
  ])('%s %s %s', (method, mode, address, rule) => {
    expect(fetchRule({ method, mode, url: new URL(address, origin).href }, origin, precached)).toEqual(rule);
  });
});
