import { matchRoute } from './route-matcher';
import { buildRouteTable } from './route-table';

/** Id of the JSON data block in the entry page that holds the map. */
export const ROUTE_CHUNK_MAP_ID = 'route-chunks';

/** Files each route file needs before it can render, written into the entry page by the build. */
export type RouteChunkMap = {
  /** Addresses of script and style files. */
  files: string[];
  /** Route file (relative to src/routes/) to indices into `files`. */
  routes: Record<string, number[]>;
};

/** The addresses that the page at `path` needs: the files of every layout and of the page itself. */
export function filesForPath(map: RouteChunkMap, path: string): string[] {
  const match = matchRoute(buildRouteTable(Object.keys(map.routes)), path);
  if (!match) return [];
  const needed = new Set<string>();
  for (const node of match.route.chain) {
    for (const index of map.routes[node.file] ?? []) {
      const file = map.files[index];
      if (file) needed.add(file);
    }
  }
  return [...needed];
}

/**
 * Starts fetching the files of the route at `path` without running them:
 * module preloads for scripts, the style sheets themselves. Files the page
 * already names are left alone, so nothing is fetched twice.
 */
export function preloadRoute(document: Document, path: string): void {
  const block = document.getElementById(ROUTE_CHUNK_MAP_ID);
  if (!block?.textContent) return;
  let map: RouteChunkMap;
  try {
    map = JSON.parse(block.textContent) as RouteChunkMap;
  } catch {
    return;
  }
  const named = new Set([...document.querySelectorAll('link[href]')].map((link) => link.getAttribute('href')));
  for (const file of filesForPath(map, path)) {
    if (named.has(file)) continue;
    const link = document.createElement('link');
    link.rel = file.endsWith('.css') ? 'stylesheet' : 'modulepreload';
    link.href = file;
    document.head.append(link);
  }
}
