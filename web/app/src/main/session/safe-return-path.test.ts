import { describe, expect, it } from 'vitest';
import { safeReturnPath } from './safe-return-path';

describe('safe return path', () => {
  it.each([
    ['/notes/abc?x=1#h', '/notes/abc?x=1#h'],
    ['/', '/'],
    ['/desktop/sign-in?challenge=abc&state=def', '/desktop/sign-in?challenge=abc&state=def'],
    ['//elsewhere', '/'],
    ['//elsewhere/path', '/'],
    ['/\\x', '/'],
    ['/\\\\evil.test', '/'],
    ['https://evil.test/', '/'],
    ['notes', '/'],
    ['', '/'],
    ['/a/../b', '/'],
    ['/a b', '/'],
    ['/%2F%2Fevil.test', '/%2F%2Fevil.test'],
    ['/\tevil', '/'],
  ])('%j becomes %j', (value, expected) => {
    expect(safeReturnPath(value)).toBe(expected);
  });

  it.each([null, undefined, 42, { path: '/' }])('a non-string %j becomes /', (value) => {
    expect(safeReturnPath(value)).toBe('/');
  });
});
