import { resolve } from 'node:path';
import type { Plugin } from 'vite';
import { staticClosure, type ModuleGraph } from './static-closure.ts';

/**
 * Puts what the first signed-in page statically needs besides the main chunk
 * (its layout, its page and their imports) into one chunk, instead of the
 * couple of dozen small shared chunks the bundler would otherwise cut: the
 * first render then waits for one more file, not for a queue of requests.
 * What the routes outside the first page's layout (the sign-in and legal
 * pages) share with it goes into a second chunk, so those pages do not load
 * the whole layout. Route modules stay chunks of their own, so every route
 * still loads on demand, and the main chunk keeps all it holds.
 */
export function firstRenderChunk(options: { entry: string; main: string; pages: string[]; routesFolder: string }): Plugin {
  return {
    name: 'morvantile-first-render-chunk',
    apply: 'build',
    config(config) {
      const root = resolve(config.root ?? process.cwd());
      const entry = resolve(root, options.entry);
      const main = resolve(root, options.main);
      const pages = options.pages.map((page) => resolve(root, page));
      const routes = `${resolve(root, options.routesFolder)}/`;
      // The first page's outermost layout file, e.g. routes/(app).tsx, and the folder of its routes.
      const layout = pages[0]!;
      const layoutFolder = `${layout.replace(/\.[^./]+$/, '')}/`;
      let groups: Map<string, string> | undefined;
      const groupOf = (id: string, graph: ModuleGraph) => {
        if (!groups) {
          groups = new Map();
          // What the entry script itself imports stays in it, ahead of the main chunk.
          const entryModules = staticClosure(graph, [entry]);
          const mainModules = staticClosure(graph, [main]);
          for (const member of mainModules) if (!entryModules.has(member)) groups.set(member, 'start');
          const otherRoutes = [...mainModules]
            .flatMap((id) => graph.getModuleInfo(id)?.dynamicallyImportedIds ?? [])
            .filter((id) => id.startsWith(routes) && id !== layout && !id.startsWith(layoutFolder));
          const sharedWithOthers = staticClosure(graph, otherRoutes);
          for (const member of staticClosure(graph, pages)) {
            if (mainModules.has(member) || entryModules.has(member) || member.startsWith(routes)) continue;
            groups.set(member, sharedWithOthers.has(member) ? 'first-render-shared' : 'first-render');
          }
        }
        return groups.get(id) ?? null;
      };
      return {
        build: {
          rolldownOptions: {
            output: {
              codeSplitting: {
                groups: [{
                  name: groupOf,
                  // The main chunk's modules stay where they are.
                  includeDependenciesRecursively: false,
                }],
              },
            },
          },
        },
      };
    },
  };
}
