import { describe, expect, it } from 'vitest';
import { addableTiles, dashboardTiles, moveTile } from './dashboard-tiles';

describe('dashboard tiles', () => {
  it.each([
    ['in stored order', ['/notes', '/docs', '/goals'], ['/notes', '/docs', '/goals']],
    ['unknown, repeated and the dashboard itself skipped', ['/nope', '/notes', '/notes', '/', '/vote'], ['/notes', '/vote']],
    ['nothing stored', undefined, []],
  ])('%s', (_name, stored, shown) => {
    expect(dashboardTiles(stored).map((t) => t.href)).toEqual(shown);
  });

  it('offers what is not shown yet, the extras included, never the dashboard', () => {
    const addable = addableTiles(['/notes']).map((t) => t.href);
    expect(addable).not.toContain('/notes');
    expect(addable).not.toContain('/');
    expect(addable).toEqual(expect.arrayContaining(['/docs', '/vote', '/feedback', '/timers']));
  });

  it.each([
    [['/a', '/notes', '/goals', '/timers'], '/timers', 0, ['/timers', '/notes', '/goals']],
    [['/notes', '/goals', '/timers'], '/notes', 9, ['/goals', '/timers', '/notes']],
  ])('moving in %j', (stored, href, to, expected) => {
    expect(moveTile(stored, href, to)).toEqual(expected);
  });
});
