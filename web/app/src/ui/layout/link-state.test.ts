import { describe, expect, it } from 'vitest';
import { linkState } from './NavLink';
import { docsPathFor } from './docs-path';

describe('link state', () => {
  it.each([
    ['/notes', '/notes', { active: true, exact: true }],
    ['/notes', '/Notes/', { active: true, exact: true }],
    ['/notes', '/notes/abc', { active: true, exact: false }],
    ['/notes', '/notesy', { active: false, exact: false }],
    ['/', '/', { active: true, exact: true }],
    ['/', '/notes', { active: false, exact: false }],
    ['/account', '/account/settings', { active: true, exact: false }],
  ])('%s while at %s', (target, path, state) => {
    expect(linkState(target, path)).toEqual(state);
  });
});

describe('docs for the current page', () => {
  it.each([
    ['/', '/docs'], ['/notes/abc', '/docs/notes'], ['/Schedule/create', '/docs/schedule'],
    ['/docs/notes', '/docs'], ['/account/settings', '/docs'], ['/admin', '/docs'],
  ])('%s leads to %s', (path, docs) => {
    expect(docsPathFor(path)).toBe(docs);
  });
});
