import { describe, expect, it } from 'vitest';
import { buildRouteTable } from './route-table';
import { matchRoute } from './route-matcher';

const files = [
  '(app).tsx',
  '(app)/index.tsx',
  '(app)/notes.tsx',
  '(app)/notes/(workspace).tsx',
  '(app)/notes/(workspace)/index.tsx',
  '(app)/notes/(workspace)/trash.tsx',
  '(app)/notes/(workspace)/[noteId].tsx',
  '(app)/notes/tags.tsx',
  '(app)/docs.tsx',
  '(app)/docs/index.tsx',
  '(app)/docs/[...path].tsx',
  '(app)/metrics/[metricId]/logs/[logId]/edit.tsx',
  '(app)/metrics/[metricId]/logs/index.tsx',
  '(app)/metrics/create.tsx',
  '(app)/shelf/[a]/fixed.tsx',
  '(app)/shelf/[a]/[...rest].tsx',
  '(app)/shelf/fixed/[...rest].tsx',
  'login.tsx',
  'iam/verify.tsx',
  '[...404].tsx',
  '(app)/index.test.tsx',
];
const table = buildRouteTable(files);

describe('route table from files', () => {
  it.each([
    ['(app)/notes/(workspace)/[noteId].tsx', '/(app)/notes/(workspace)/:noteId', '/notes/:noteId', ['/(app)', '/(app)/notes', '/(app)/notes/(workspace)']],
    ['(app)/index.tsx', '/(app)/', '/', ['/(app)']],
    ['(app)/docs/index.tsx', '/(app)/docs/', '/docs/', ['/(app)', '/(app)/docs']],
    ['(app)/docs/[...path].tsx', '/(app)/docs/*path', '/docs/*path', ['/(app)', '/(app)/docs']],
    ['[...404].tsx', '/*404', '/*404', []],
    ['iam/verify.tsx', '/iam/verify', '/iam/verify', []],
  ])('%s has id %s, pattern %s and its layouts', (file, id, pattern, layouts) => {
    const route = table.find((r) => r.file === file);
    expect(route).toMatchObject({ id, pattern });
    expect(route!.chain.map((n) => n.id)).toEqual([...layouts, id]);
  });

  it('turns files beside a folder of the same name into layouts, not pages, and skips tests', () => {
    const pageFiles = table.map((r) => r.file);
    expect(pageFiles).not.toContain('(app).tsx');
    expect(pageFiles).not.toContain('(app)/notes/(workspace).tsx');
    expect(pageFiles).not.toContain('(app)/index.test.tsx');
    expect(pageFiles).toContain('(app)/notes/tags.tsx');
  });
});

describe('matching a path', () => {
  it.each([
    ['/', '(app)/index.tsx', {}],
    ['/notes/trash', '(app)/notes/(workspace)/trash.tsx', {}],
    ['/Notes/TRASH/', '(app)/notes/(workspace)/trash.tsx', {}],
    ['/notes/abc', '(app)/notes/(workspace)/[noteId].tsx', { noteId: 'abc' }],
    ['/notes/ABC/', '(app)/notes/(workspace)/[noteId].tsx', { noteId: 'ABC' }],
    ['/notes/a%20b', '(app)/notes/(workspace)/[noteId].tsx', { noteId: 'a b' }],
    ['/notes/%E0%A4%A', '(app)/notes/(workspace)/[noteId].tsx', { noteId: '%E0%A4%A' }],
    ['/notes', '(app)/notes/(workspace)/index.tsx', {}],
    ['/notes/', '(app)/notes/(workspace)/index.tsx', {}],
    ['/notes/tags', '(app)/notes/tags.tsx', {}],
    ['/docs', '(app)/docs/index.tsx', {}],
    ['/Docs/', '(app)/docs/index.tsx', {}],
    ['/docs/notes/links', '(app)/docs/[...path].tsx', { path: 'notes/links' }],
    ['/DOCS/Getting-Started/', '(app)/docs/[...path].tsx', { path: 'Getting-Started' }],
    ['/metrics/m1/logs/l2/edit', '(app)/metrics/[metricId]/logs/[logId]/edit.tsx', { metricId: 'm1', logId: 'l2' }],
    ['/metrics/m1/logs', '(app)/metrics/[metricId]/logs/index.tsx', { metricId: 'm1' }],
    ['/metrics/create', '(app)/metrics/create.tsx', {}],
    // A fixed segment early wins over a longer match with a parameter there.
    ['/shelf/fixed/fixed', '(app)/shelf/fixed/[...rest].tsx', { rest: 'fixed' }],
    ['/shelf/x/fixed', '(app)/shelf/[a]/fixed.tsx', { a: 'x' }],
    ['/shelf/x/y/z', '(app)/shelf/[a]/[...rest].tsx', { a: 'x', rest: 'y/z' }],
    ['/login', 'login.tsx', {}],
    ['/LOGIN/', 'login.tsx', {}],
    ['/nothing', '[...404].tsx', { '404': 'nothing' }],
    ['/notes//', '[...404].tsx', { '404': 'notes/' }],
    ['/notes/abc/extra', '[...404].tsx', { '404': 'notes/abc/extra' }],
    ['/metrics/create/', '(app)/metrics/create.tsx', {}],
  ])('%s opens %s', (path, file, params) => {
    const match = matchRoute(table, path);
    expect(match?.route.file).toBe(file);
    expect(match?.params).toEqual(params);
  });

  it('finds nothing without a catch-all', () => {
    const noCatchAll = buildRouteTable(['(app)/index.tsx', 'terms.tsx']);
    expect(matchRoute(noCatchAll, '/privacy')).toBeNull();
    expect(matchRoute(noCatchAll, '/terms/extra')).toBeNull();
  });
});
