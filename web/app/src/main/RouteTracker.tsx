import { useLocation } from '@solidjs/router';
import { createEffect, on } from 'solid-js';
import { recordPageView } from '../lib/core/telemetry/page-view';
import { matchRoute } from './routing/route-matcher';
import { routeTable } from './routing/route-modules';

/** Records the pattern of each route shown (never the path, so no ids reach telemetry). */
export function RouteTracker() {
  const location = useLocation();
  const pattern = () => matchRoute(routeTable, location.pathname)?.route.pattern || '/';
  createEffect(on(() => [location.pathname, pattern()] as const, ([, current]) => recordPageView(current)));
  return null;
}
