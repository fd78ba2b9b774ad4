import type { RouteLeaf, Segment } from './route-table';

export type RouteMatch = { route: RouteLeaf; params: Record<string, string> };

function decode(segment: string): string {
  try {
    return decodeURIComponent(segment);
  } catch {
    return segment;
  }
}

/** Splits a path into decoded segments, ignoring one trailing slash. */
export function pathSegments(path: string): string[] {
  let trimmed = path.replace(/^\/+/, '');
  if (trimmed.endsWith('/')) trimmed = trimmed.slice(0, -1);
  return trimmed === '' ? [] : trimmed.split('/').map(decode);
}

function matchSegments(segments: Segment[], parts: string[]): Record<string, string> | null {
  const params: Record<string, string> = {};
  for (let i = 0; i < segments.length; i++) {
    const segment = segments[i]!;
    if (segment.kind === 'splat') {
      params[segment.name] = parts.slice(i).join('/');
      return params;
    }
    const part = parts[i];
    if (part === undefined || part === '') return null;
    if (segment.kind === 'fixed') {
      if (part.toLowerCase() !== segment.text.toLowerCase()) return null;
    } else {
      params[segment.name] = part;
    }
  }
  return parts.length === segments.length ? params : null;
}

// A fixed segment outranks a parameter, a parameter outranks the end of a
// route, and the end outranks a catch-all (so `/docs/` beats `/docs/*path`).
const RANK = { fixed: 3, param: 2, end: 1, splat: 0 } as const;

function rankAt(segments: Segment[], i: number): number {
  const segment = segments[i];
  return segment ? RANK[segment.kind] : RANK.end;
}

/** Orders two routes that both match one path: negative when `a` wins. */
export function compareRoutes(a: RouteLeaf, b: RouteLeaf): number {
  const length = Math.max(a.segments.length, b.segments.length);
  for (let i = 0; i < length; i++) {
    const difference = rankAt(b.segments, i) - rankAt(a.segments, i);
    if (difference !== 0) return difference;
    if (a.segments[i]?.kind === 'splat') break;
  }
  return 0;
}

/** The best route for a path, or null when none matches. */
export function matchRoute(table: readonly RouteLeaf[], path: string): RouteMatch | null {
  const parts = pathSegments(path);
  let best: RouteMatch | null = null;
  for (const route of table) {
    const params = matchSegments(route.segments, parts);
    if (params && (!best || compareRoutes(route, best.route) < 0)) best = { route, params };
  }
  return best;
}
