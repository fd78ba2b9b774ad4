import { APP_LIST, type AppEntry } from './app-list';

const DASHBOARD = '/';

/**
 * Every app in the user's order: Dashboard first, then the apps named in
 * `order` (unknown names and repeats skipped), then the rest in default order.
 */
export function fullOrder(order: readonly string[] | undefined): AppEntry[] {
  const byHref = new Map(APP_LIST.map((a) => [a.href, a]));
  const seen = new Set<string>([DASHBOARD]);
  const result: AppEntry[] = [byHref.get(DASHBOARD)!];
  for (const href of [...(order ?? []), ...APP_LIST.map((a) => a.href)]) {
    const app = byHref.get(href);
    if (app && !seen.has(href)) {
      seen.add(href);
      result.push(app);
    }
  }
  return result;
}

/** The apps the navigation shows: the full order without hidden apps; Dashboard is never hidden. */
export function visibleApps(order: readonly string[] | undefined, hidden: readonly string[] | undefined): AppEntry[] {
  const hiddenSet = new Set((hidden ?? []).filter((h) => h !== DASHBOARD));
  return fullOrder(order).filter((a) => !hiddenSet.has(a.href));
}

/**
 * The new stored order after moving `href` to index `to` among the visible apps.
 * Hidden apps keep their slots: the moved visible sequence is written back into
 * the places the visible apps held in the full order. Dashboard stays first.
 */
export function moveApp(
  order: readonly string[] | undefined,
  hidden: readonly string[] | undefined,
  href: string,
  to: number,
): string[] {
  const full = fullOrder(order).map((a) => a.href);
  const visible = visibleApps(order, hidden).map((a) => a.href);
  const from = visible.indexOf(href);
  if (href === DASHBOARD || from < 0) return full;
  const target = Math.min(Math.max(to, 1), visible.length - 1);
  const moved = [...visible];
  moved.splice(from, 1);
  moved.splice(target, 0, href);
  const visibleSet = new Set(visible);
  let next = 0;
  return full.map((slot) => (visibleSet.has(slot) ? moved[next++]! : slot));
}
