import type { Plugin } from 'vite';
import { ROUTE_CHUNK_MAP_ID, type RouteChunkMap } from '../src/main/routing/route-chunk-map';

/**
 * Writes into the entry page, as a JSON data block, which script and style
 * files each route file needs: its own chunk and everything that chunk imports.
 * The entry script reads it to fetch the chunks of the address being opened
 * while the main chunk is still loading, instead of after it has run.
 */
export function routeChunkMap(routesFolder: string): Plugin {
  return {
    name: 'morvantile-route-chunk-map',
    apply: 'build',
    transformIndexHtml: {
      order: 'post',
      handler(_html, context) {
        const bundle = context.bundle;
        if (!bundle) return [];
        const chunks = new Map(Object.values(bundle).flatMap((output) => (output.type === 'chunk' ? [[output.fileName, output] as const] : [])));
        const marker = `/${routesFolder.replace(/^\/+|\/+$/g, '')}/`;
        const files: string[] = [];
        const indexOf = new Map<string, number>();
        const numbered = (file: string) => {
          let index = indexOf.get(file);
          if (index === undefined) {
            index = files.push(file) - 1;
            indexOf.set(file, index);
          }
          return index;
        };
        const routes: RouteChunkMap['routes'] = {};
        for (const chunk of chunks.values()) {
          const at = chunk.facadeModuleId?.lastIndexOf(marker) ?? -1;
          if (!chunk.isDynamicEntry || at < 0) continue;
          const needed = new Set<string>();
          const visit = (fileName: string) => {
            if (needed.has(fileName)) return;
            needed.add(fileName);
            const imported = chunks.get(fileName);
            for (const css of imported?.viteMetadata?.importedCss ?? []) needed.add(css);
            for (const next of imported?.imports ?? []) visit(next);
          };
          visit(chunk.fileName);
          routes[chunk.facadeModuleId!.slice(at + marker.length)] = [...needed].map(numbered);
        }
        const map: RouteChunkMap = { files: files.map((file) => `/${file}`), routes };
        // `<` never appears unescaped, so the block cannot close itself early.
        const text = JSON.stringify(map).replace(/</g, '\\u003c');
        return [{ tag: 'script', attrs: { type: 'application/json', id: ROUTE_CHUNK_MAP_ID }, children: text, injectTo: 'head' as const }];
      },
    },
  };
}
