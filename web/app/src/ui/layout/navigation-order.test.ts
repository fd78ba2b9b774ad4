import { describe, expect, it } from 'vitest';
import { moveApp, visibleApps } from './navigation-order';

const labels = (order?: string[], hidden?: string[]) => visibleApps(order, hidden).map((a) => a.href);
const DEFAULT = ['/', '/chats', '/projects', '/notes', '/files', '/diagrams', '/schedule', '/fitness', '/nutrition', '/metrics', '/goals', '/flashcards', '/timers'];

describe('visible navigation', () => {
  it.each([
    ['no settings', undefined, undefined, DEFAULT],
    ['only /goals named', ['/goals'], undefined, ['/', '/goals', ...DEFAULT.slice(1).filter((h) => h !== '/goals')]],
    ['unknown, repeated and Dashboard names', ['/nope', '/timers', '/timers', '/'], undefined, ['/', '/timers', ...DEFAULT.slice(1, -1)]],
    ['hidden apps', undefined, ['/chats', '/files'], DEFAULT.filter((h) => h !== '/chats' && h !== '/files')],
    ['Dashboard cannot be hidden', undefined, ['/'], DEFAULT],
  ])('%s', (_name, order, hidden, expected) => {
    expect(labels(order, hidden)).toEqual(expected);
  });
});

describe('moving an app', () => {
  it.each([
    ['down one place', undefined, undefined, '/chats', 2, ['/', '/projects', '/chats', ...DEFAULT.slice(3)]],
    ['to the end', undefined, undefined, '/chats', 99, ['/', ...DEFAULT.slice(2), '/chats']],
    ['never above Dashboard', undefined, undefined, '/timers', 0, ['/', '/timers', ...DEFAULT.slice(1, -1)]],
    ['Dashboard does not move', undefined, undefined, '/', 5, DEFAULT],
    // Visible: / chats notes files ...; hidden /projects keeps its third slot.
    ['a hidden app keeps its slot', undefined, ['/projects'], '/notes', 1,
      ['/', '/notes', '/projects', '/chats', ...DEFAULT.slice(4)]],
    ['a hidden app is not moved', undefined, ['/projects'], '/projects', 1, DEFAULT],
  ])('%s', (_name, order, hidden, href, to, expected) => {
    expect(moveApp(order, hidden, href, to)).toEqual(expected);
  });
});
