/**
 * The route table, derived from the file names under src/routes/:
 * `(group)` folders are layouts that add no path segment, `[id]` is the
 * parameter `:id`, `[...path]` the catch-all `*path`, `index` the route of its
 * folder, and a file `name.tsx` beside a folder `name/` is that folder's layout.
 */

export type Segment =
  | { kind: 'fixed'; text: string }
  | { kind: 'param'; name: string }
  | { kind: 'splat'; name: string };

export type RouteNode = {
  /** Route id in file notation, e.g. `/(app)/notes/(workspace)/:noteId`. */
  id: string;
  /** The file under src/routes/ that holds the component. */
  file: string;
};

export type RouteLeaf = RouteNode & {
  /** Path segments to match, groups left out. */
  segments: Segment[];
  /** The pattern recorded for telemetry, e.g. `/notes/:noteId` or `/docs/`. */
  pattern: string;
  /** Layouts from the outermost in, then the page itself. */
  chain: RouteNode[];
};

const PAGE_FILE = /\.(tsx|ts|jsx|js)$/;

function notationOf(part: string): string {
  const splat = /^\[\.\.\.(.+)\]$/.exec(part);
  if (splat) return `*${splat[1]}`;
  const param = /^\[(.+)\]$/.exec(part);
  if (param) return `:${param[1]}`;
  return part;
}

function segmentOf(notation: string): Segment | null {
  if (/^\(.+\)$/.test(notation)) return null;
  if (notation.startsWith('*')) return { kind: 'splat', name: notation.slice(1) };
  if (notation.startsWith(':')) return { kind: 'param', name: notation.slice(1) };
  return { kind: 'fixed', text: notation };
}

function patternOf(segments: Segment[], isIndex: boolean): string {
  const written = segments.map((s) => (s.kind === 'fixed' ? s.text : s.kind === 'param' ? `:${s.name}` : `*${s.name}`));
  if (written.length === 0) return '/';
  return `/${written.join('/')}${isIndex ? '/' : ''}`;
}

/** Builds the page routes with their layout chains from file paths relative to src/routes/. */
export function buildRouteTable(files: string[]): RouteLeaf[] {
  const stems = files.map((f) => f.replace(/^\.\//, '')).filter((f) => PAGE_FILE.test(f) && !/\.test\./.test(f));
  const folders = new Set<string>();
  for (const stem of stems) {
    const parts = stem.split('/');
    for (let i = 1; i < parts.length; i++) folders.add(parts.slice(0, i).join('/'));
  }
  const layouts = new Map<string, RouteNode>();
  const pages: { stem: string; parts: string[] }[] = [];
  for (const file of stems) {
    const stem = file.replace(PAGE_FILE, '');
    if (folders.has(stem)) {
      layouts.set(stem, { id: `/${stem.split('/').map(notationOf).join('/')}`, file });
    } else {
      pages.push({ stem: file, parts: stem.split('/') });
    }
  }
  return pages.map(({ stem: file, parts }) => {
    const isIndex = parts[parts.length - 1] === 'index';
    const pathParts = isIndex ? parts.slice(0, -1) : parts;
    const notation = pathParts.map(notationOf);
    const segments = notation.map(segmentOf).filter((s): s is Segment => s !== null);
    const chain: RouteNode[] = [];
    for (let i = 1; i <= parts.length - 1; i++) {
      const layout = layouts.get(parts.slice(0, i).join('/'));
      if (layout) chain.push(layout);
    }
    const id = `/${notation.join('/')}${isIndex && notation.length > 0 ? '/' : ''}`;
    const leaf: RouteLeaf = { id, file, segments, pattern: patternOf(segments, isIndex), chain: [] };
    leaf.chain = [...chain, { id, file }];
    return leaf;
  });
}
