import type { Component, JSX } from 'solid-js';
import { buildRouteTable } from './route-table';

/** Route warm-up: starts the reads a page will need before it renders. */
export type RouteWarmup = (args: { params: Record<string, string>; query: URLSearchParams }) => void;

export type RouteModule = {
  default: Component<{ children?: JSX.Element }>;
  warmup?: RouteWarmup;
};

// One lazily loaded chunk per route file.
const modules = import.meta.glob<RouteModule>(['../../routes/**/*.tsx', '!../../routes/**/*.test.tsx']);

const ROUTES_FOLDER = '../../routes/';

export const routeTable = buildRouteTable(Object.keys(modules).map((key) => key.slice(ROUTES_FOLDER.length)));

export function loadRouteModule(file: string): Promise<RouteModule> {
  const load = modules[ROUTES_FOLDER + file];
  if (!load) return Promise.reject(new Error(`No route file ${file}`));
  return load();
}
