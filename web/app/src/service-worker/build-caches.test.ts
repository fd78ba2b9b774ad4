import { describe, expect, it } from 'vitest';
import { cachesToPrune, lookupOrder } from './build-caches';

const build = (n: number) => `morvantile-build-${String(n).padStart(16, '0')}`;

describe('build caches', () => {
  it.each([
    { names: [build(1)], own: build(1), lookup: [build(1)], pruned: [] },
    { names: [build(1), build(2), build(3)], own: build(3), lookup: [build(3), build(2), build(1)], pruned: [] },
    { names: [build(1), build(2), build(3), build(4), build(5)], own: build(5), lookup: [build(5), build(4), build(3)], pruned: [build(1), build(2)] },
    // Other caches of the origin go; a newer build's cache is not read by an older worker.
    { names: ['images', build(1), build(2), 'fonts', build(3)], own: build(2), lookup: [build(2), build(1)], pruned: ['images', 'fonts', build(3)] },
    { names: [build(1), build(2)], own: build(9), lookup: [], pruned: [build(1), build(2)] },
  ])('own $own among $names', ({ names, own, lookup, pruned }) => {
    expect(lookupOrder(names, own)).toEqual(lookup);
    expect(cachesToPrune(names, own)).toEqual(pruned);
  });
});
