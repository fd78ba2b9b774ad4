import { addBreadcrumb } from "./breadcrumbs";
import { setCurrentRoute } from "./current-route";
import { queueEvent } from "./telemetry-queue";

const UTM_MEMBERS = ["source", "medium", "campaign", "term", "content"] as const;
let firstView = true;

/**
 * Records that the page now shows the route `pattern` (a route pattern, never
 * a path with ids): it becomes the current route, a route breadcrumb, and a
 * `page_viewed` event. Only the first view of a page load carries where the
 * visit came from.
 */
export function recordPageView(pattern: string): void {
  const at = new Date().toISOString();
  setCurrentRoute(pattern);
  addBreadcrumb({ type: "route", at, route: pattern });
  const props = firstView ? { referrerHost: referrerHost(), utm: utm() } : { referrerHost: null, utm: null };
  firstView = false;
  queueEvent({ name: "page_viewed", props, occurredAt: at, route: pattern, traceId: null });
}

function referrerHost(): string | null {
  try {
    const host = document.referrer ? new URL(document.referrer).host : "";
    return host && host !== location.host ? host : null;
  } catch {
    return null;
  }
}

function utm(): Record<(typeof UTM_MEMBERS)[number], string | null> | null {
  const query = new URLSearchParams(location.search);
  if (!UTM_MEMBERS.some((member) => query.has(`utm_${member}`))) return null;
  return Object.fromEntries(UTM_MEMBERS.map((member) => [member, query.get(`utm_${member}`)])) as Record<
    (typeof UTM_MEMBERS)[number],
    string | null
  >;
}
