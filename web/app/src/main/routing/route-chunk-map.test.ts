/** @vitest-environment-options {"settings":{"handleDisabledFileLoadingAsSuccess":true}} */
import { afterEach, describe, expect, it } from 'vitest';
import { filesForPath, preloadRoute, ROUTE_CHUNK_MAP_ID, type RouteChunkMap } from './route-chunk-map';

const map: RouteChunkMap = {
  files: ['/assets/app.js', '/assets/shell.js', '/assets/shell.css', '/assets/home.js', '/assets/trash.js', '/assets/note.js', '/assets/missing.js'],
  routes: {
    '(app).tsx': [0, 1, 2],
    '(app)/index.tsx': [3, 1],
    '(app)/notes/(workspace).tsx': [1],
    '(app)/notes/(workspace)/trash.tsx': [4, 1],
    '(app)/notes/(workspace)/[noteId].tsx': [5],
    '[...404].tsx': [6, 99],
  },
};

describe('files the route at a path needs', () => {
  it.each([
    ['/', ['/assets/app.js', '/assets/shell.js', '/assets/shell.css', '/assets/home.js']],
    ['/Notes/TRASH/', ['/assets/app.js', '/assets/shell.js', '/assets/shell.css', '/assets/trash.js']],
    ['/notes/abc', ['/assets/app.js', '/assets/shell.js', '/assets/shell.css', '/assets/note.js']],
    // An index outside the list is skipped rather than turned into a bad address.
    ['/nothing/here', ['/assets/missing.js']],
  ])('%s needs its layouts and its page, each file once', (path, files) => {
    expect(filesForPath(map, path)).toEqual(files);
  });

  it('needs nothing when no route matches', () => {
    expect(filesForPath({ files: ['/a.js'], routes: { '(app)/index.tsx': [0] } }, '/elsewhere')).toEqual([]);
  });
});

describe('preloading the route of the opened address', () => {
  afterEach(() => {
    document.head.replaceChildren();
  });

  const writeMap = (text: string) => {
    const block = document.createElement('script');
    block.type = 'application/json';
    block.id = ROUTE_CHUNK_MAP_ID;
    block.textContent = text;
    document.head.append(block);
  };
  const links = () => [...document.head.querySelectorAll('link')].map((link) => `${link.rel} ${link.getAttribute('href')}`);

  it('preloads scripts as modules and loads style sheets, leaving out files the page already names', () => {
    const named = document.createElement('link');
    named.rel = 'modulepreload';
    named.href = '/assets/app.js';
    document.head.append(named);
    writeMap(JSON.stringify(map));
    preloadRoute(document, '/');
    expect(links()).toEqual([
      'modulepreload /assets/app.js',
      'modulepreload /assets/shell.js',
      'stylesheet /assets/shell.css',
      'modulepreload /assets/home.js',
    ]);
  });

  it.each([
    ['no map in the page', undefined],
    ['a map that is not JSON', '{"files": ['],
  ])('does nothing with %s', (_case, text) => {
    if (text !== undefined) writeMap(text);
    expect(() => preloadRoute(document, '/')).not.toThrow();
    expect(links()).toEqual([]);
  });
});
