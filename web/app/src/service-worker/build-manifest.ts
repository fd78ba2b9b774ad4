/**
 * The build manifest that the build writes into the service worker, and the
 * names derived from it: one cache per build, the shell path, what is kept.
 */
export interface BuildManifest {
  /** 16 hex digits, new with every build. */
  build: string;
  /** Files the application needs to start and run: scripts, style sheets, fonts. */
  core: string[];
  /** Large files the application starts without (the note graph's engine). */
  deferred: string[];
  /** Files only some users need (alternative font formats). */
  onDemand: string[];
}

export const CACHE_PREFIX = 'morvantile-build-';
/** This build and the two before it. */
export const BUILDS_KEPT = 3;
/** The entry page, which answers every route of the application. */
export const SHELL_PATH = '/';
export const API_PREFIX = '/api/';
export const ASSETS_PREFIX = '/assets/';

export function cacheNameOf(build: string): string {
  return CACHE_PREFIX + build;
}

export function precachedPaths(manifest: BuildManifest): Set<string> {
  return new Set([...manifest.core, ...manifest.deferred, ...manifest.onDemand]);
}
