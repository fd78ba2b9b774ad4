import type { Plugin } from 'vite';

/**
 * The entry script imports the application's main chunk only after checking
 * for Temporal. Announcing that chunk and its imports as module preloads in
 * the entry page lets the browser fetch them while the entry script runs.
 */
export function preloadStartChunk(moduleSuffix: string): Plugin {
  return {
    name: 'morvantile-preload-start-chunk',
    apply: 'build',
    transformIndexHtml: {
      order: 'post',
      handler(_html, context) {
        const bundle = context.bundle;
        if (!bundle) return [];
        const chunks = Object.values(bundle).filter((output) => output.type === 'chunk');
        // The chunk that holds the module, whether it is the chunk's entry or grouped into it.
        const start = chunks.find((chunk) => chunk.moduleIds.some((id) => id.endsWith(moduleSuffix)));
        if (!start) throw new Error(`No chunk for ${moduleSuffix}`);
        const files = new Set<string>();
        const visit = (fileName: string) => {
          if (files.has(fileName)) return;
          files.add(fileName);
          const chunk = chunks.find((c) => c.fileName === fileName);
          for (const imported of chunk?.imports ?? []) visit(imported);
        };
        visit(start.fileName);
        const css = start.viteMetadata?.importedCss ?? new Set<string>();
        return [
          ...[...files].map((file) => ({ tag: 'link', attrs: { rel: 'modulepreload', href: `/${file}` }, injectTo: 'head' as const })),
          ...[...css].map((file) => ({ tag: 'link', attrs: { rel: 'stylesheet', href: `/${file}` }, injectTo: 'head' as const })),
        ];
      },
    },
  };
}
