import { useLocation } from '@solidjs/router';
import { createContext, createMemo, lazy, Show, useContext, type Component, type JSX } from 'solid-js';
import { matchRoute } from './route-matcher';
import { loadedRouteModule, loadRouteModule, routeTable } from './route-modules';
import type { RouteNode } from './route-table';

type CurrentRoute = {
  /** The pattern of the innermost matched route, e.g. `/notes/:noteId`. */
  pattern: () => string;
  params: () => Record<string, string>;
};

const CurrentRouteContext = createContext<CurrentRoute>();

const components = new Map<string, Component<{ children?: JSX.Element }>>();
function componentOf(node: RouteNode) {
  let component = components.get(node.file);
  if (!component) {
    component = loadedRouteModule(node.file)?.default ?? lazy(() => loadRouteModule(node.file));
    components.set(node.file, component);
  }
  return component;
}

/** The matched route's parameters, e.g. `noteId` for `/notes/:noteId`. */
export function useRouteParams(): () => Record<string, string> {
  const current = useContext(CurrentRouteContext);
  if (!current) throw new Error('useRouteParams must be used inside a routed page');
  return current.params;
}

export function useRoutePattern(): () => string {
  const current = useContext(CurrentRouteContext);
  if (!current) throw new Error('useRoutePattern must be used inside a routed page');
  return current.pattern;
}

function Level(props: { chain: () => RouteNode[]; depth: number }) {
  const node = createMemo(() => props.chain()[props.depth]);
  return (
    <Show when={node()} keyed>
      {(current) => {
        const Page = componentOf(current);
        return <Page>{props.depth + 1 < props.chain().length ? <Level chain={props.chain} depth={props.depth + 1} /> : null}</Page>;
      }}
    </Show>
  );
}

/**
 * Renders the route that the address names, with its layouts. Layouts stay
 * mounted while only the page inside them changes; each route's warm-up runs
 * when it is entered, before its page renders.
 */
export function RouteView() {
  const location = useLocation();
  const match = createMemo(() => matchRoute(routeTable, location.pathname));
  const leaf = createMemo(() => match()?.route);
  const params = createMemo(() => match()?.params ?? {}, undefined, {
    equals: (a, b) => JSON.stringify(a) === JSON.stringify(b),
  });
  const chain = createMemo(() => leaf()?.chain ?? []);

  createMemo(() => {
    const route = leaf();
    if (!route) return;
    const entered = { params: params(), query: new URLSearchParams(location.search) };
    // Fetch every layout's chunk at once rather than one after another as they mount.
    for (const node of route.chain.slice(0, -1)) void loadRouteModule(node.file).catch(() => undefined);
    void loadRouteModule(route.file).then((module) => module.warmup?.(entered)).catch(() => undefined);
  });

  const current: CurrentRoute = { pattern: () => leaf()?.pattern ?? '/', params };
  return (
    <CurrentRouteContext.Provider value={current}>
      <Level chain={chain} depth={0} />
    </CurrentRouteContext.Provider>
  );
}
