/** The last 20 things the person and the page did, copied into each error report. */

export type Breadcrumb =
  | { type: "click"; at: string; role: string; name: string | null }
  | { type: "route"; at: string; route: string }
  | { type: "api"; at: string; method: string; route: string; status: number | null; code: string | null };

const LIMIT = 20;
const crumbs: Breadcrumb[] = [];

export function addBreadcrumb(crumb: Breadcrumb): void {
  crumbs.push(crumb);
  if (crumbs.length > LIMIT) crumbs.splice(0, crumbs.length - LIMIT);
}

export function breadcrumbs(): Breadcrumb[] {
  return crumbs.slice();
}

const CONTROL = "a, button, input, select, textarea, summary, label, [role]";

/** The click breadcrumb for a click on `target`, or null when it hit no element. */
export function clickBreadcrumb(target: EventTarget | null, at: string): Breadcrumb | null {
  if (!(target instanceof Element)) return null;
  const control = target.closest(CONTROL) ?? target;
  return {
    type: "click",
    at,
    role: control.getAttribute("role") || control.tagName.toLowerCase(),
    name: target.closest("[data-track]")?.getAttribute("data-track") ?? null,
  };
}
