import { BUILDS_KEPT, CACHE_PREFIX } from './build-manifest';

/**
 * The build caches a worker may answer from, in lookup order: its own, then
 * the kept older builds, newest first. Cache names come in creation order;
 * caches of newer builds (a worker still installing) are not ours to read.
 */
export function lookupOrder(cacheNames: readonly string[], own: string): string[] {
  const at = cacheNames.indexOf(own);
  if (at < 0) return [];
  const older = cacheNames.slice(0, at).filter((name) => name.startsWith(CACHE_PREFIX));
  return [own, ...older.slice(-(BUILDS_KEPT - 1)).reverse()];
}

/** Every cache of the origin except this build's and the two newest older build caches. */
export function cachesToPrune(cacheNames: readonly string[], own: string): string[] {
  const kept = new Set(lookupOrder(cacheNames, own));
  kept.add(own);
  return cacheNames.filter((name) => !kept.has(name));
}
