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

const loaded = new Map<string, RouteModule>();

export function loadRouteModule(file: string): Promise<RouteModule> {
  const load = modules[ROUTES_FOLDER + file];
  if (!load) return Promise.reject(new Error(`No route file ${file}`));
  return load().then((module) => {
    loaded.set(file, module);
    return module;
  });
}

/** The route module if it has already loaded, so it can render without waiting for another task. */
export function loadedRouteModule(file: string): RouteModule | undefined {
  return loaded.get(file);
}
