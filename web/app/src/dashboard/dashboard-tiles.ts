import { DASHBOARD_ENTRIES, type AppEntry } from '../ui/layout/app-list';

/** The tiles to show: stored hrefs in order, skipping unknown ones and repeats. */
export function dashboardTiles(tiles: readonly string[] | undefined): AppEntry[] {
  const byHref = new Map(DASHBOARD_ENTRIES.map((e) => [e.href, e]));
  const seen = new Set<string>();
  const result: AppEntry[] = [];
  for (const href of tiles ?? []) {
    const entry = byHref.get(href);
    if (entry && !seen.has(href)) {
      seen.add(href);
      result.push(entry);
    }
  }
  return result;
}

/** The entries that could still be added. */
export function addableTiles(tiles: readonly string[] | undefined): AppEntry[] {
  const shown = new Set(dashboardTiles(tiles).map((e) => e.href));
  return DASHBOARD_ENTRIES.filter((e) => !shown.has(e.href));
}

/** The stored tile list after moving one tile to a new index among the shown ones. */
export function moveTile(tiles: readonly string[] | undefined, href: string, to: number): string[] {
  const shown = dashboardTiles(tiles).map((e) => e.href);
  const from = shown.indexOf(href);
  if (from < 0) return shown;
  shown.splice(from, 1);
  shown.splice(Math.min(Math.max(to, 0), shown.length), 0, href);
  return shown;
}
