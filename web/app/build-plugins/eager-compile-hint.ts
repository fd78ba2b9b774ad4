import { resolve } from 'node:path';
import type { Plugin } from 'vite';
import { staticClosure, type ModuleGraph } from './static-closure.ts';

/** Chromium's file-wide hint: compile every function of this script while it downloads. */
export const EAGER_COMPILE_HINT = '//# allFunctionsCalledOnLoad\n';

/**
 * Marks the chunks that the first page runs (the entry script, the main chunk
 * and what the given pages statically import) for eager compilation. Without
 * it, the browser compiles each function on the main thread the first time it
 * is called, and on a cold load that was the largest single cost of the first
 * render; with it, compiling happens on a background thread as the file
 * arrives. Browsers without the hint read it as a comment.
 */
export function eagerCompileHint(options: { entry: string; main: string; pages: string[] }): Plugin {
  let root = process.cwd();
  let firstPage: Set<string> | undefined;
  const runsOnFirstPage = (graph: ModuleGraph, moduleIds: readonly string[]) => {
    firstPage ??= staticClosure(graph, [options.entry, options.main, ...options.pages].map((file) => resolve(root, file)));
    return moduleIds.some((id) => firstPage!.has(id));
  };
  return {
    name: 'morvantile-eager-compile-hint',
    apply: 'build',
    configResolved(config) {
      root = config.root;
    },
    buildStart() {
      firstPage = undefined;
    },
    // The file names' content hashes cover the hint too.
    augmentChunkHash(chunk) {
      return runsOnFirstPage(this, chunk.moduleIds) ? EAGER_COMPILE_HINT : undefined;
    },
    generateBundle: {
      // Last: minifying drops comments, and the bundler adds its own lines at the top.
      order: 'post',
      handler(_options, bundle) {
        for (const output of Object.values(bundle)) {
          if (output.type !== 'chunk' || !runsOnFirstPage(this, output.moduleIds)) continue;
          output.code = EAGER_COMPILE_HINT + output.code;
          // Everything moved down one line.
          if (output.map) output.map.mappings = `;${output.map.mappings}`;
        }
      },
    },
  };
}
