import { createHash } from 'node:crypto';
import { fileURLToPath } from 'node:url';
import { build, type Plugin, type Rollup } from 'vite';
import type { BuildManifest } from '../src/service-worker/build-manifest.ts';

const WORKER_ENTRY = fileURLToPath(new URL('../src/service-worker/sw.ts', import.meta.url));
const MANIFEST_MODULE = 'virtual:morvantile-build-manifest';

// Font formats beside the woff2 that every current engine reads: only some users' engines ask for them.
const ALTERNATIVE_FONT = /\.(woff|ttf|otf|eot)$/i;

/**
 * Sorts the build's files under `assets/` into the manifest's lists: the
 * WebAssembly engines are deferred, alternative font formats on demand,
 * everything else (scripts, style sheets, woff2 fonts, images) core.
 */
export function manifestOf(build: string, fileNames: readonly string[]): BuildManifest {
  const manifest: BuildManifest = { build, core: [], deferred: [], onDemand: [] };
  for (const fileName of [...fileNames].sort()) {
    if (!fileName.startsWith('assets/') || fileName.endsWith('.map')) continue;
    const path = `/${fileName}`;
    if (fileName.endsWith('.wasm')) manifest.deferred.push(path);
    else if (ALTERNATIVE_FONT.test(fileName)) manifest.onDemand.push(path);
    else manifest.core.push(path);
  }
  return manifest;
}

/**
 * The build's identifier: 16 hex digits of a hash of every file the bundle
 * writes. The same sources build the same worker, byte for byte, so browsers
 * see no new version and no update is announced when nothing changed.
 */
export function buildIdOf(bundle: Rollup.OutputBundle): string {
  const hash = createHash('sha256');
  for (const name of Object.keys(bundle).sort()) {
    const file = bundle[name]!;
    hash.update(name).update('\0').update(file.type === 'chunk' ? file.code : file.source).update('\0');
  }
  return hash.digest('hex').slice(0, 16);
}

/** Bundles the worker into one classic script with the manifest inlined. */
async function bundleWorker(manifest: BuildManifest): Promise<string> {
  const result = await build({
    configFile: false,
    logLevel: 'warn',
    publicDir: false,
    plugins: [{
      name: 'morvantile-build-manifest-module',
      resolveId: (id) => (id === MANIFEST_MODULE ? `\0${MANIFEST_MODULE}` : null),
      load: (id) => (id === `\0${MANIFEST_MODULE}` ? `export default ${JSON.stringify(manifest)};` : null),
    }],
    build: {
      write: false,
      target: 'es2022',
      copyPublicDir: false,
      lib: { entry: WORKER_ENTRY, formats: ['iife'], name: 'morvantileServiceWorker', fileName: () => 'sw.js' },
    },
  });
  const outputs = (Array.isArray(result) ? result : [result]) as Rollup.RollupOutput[];
  const chunk = outputs.flatMap((output) => output.output).find((file) => file.type === 'chunk');
  if (!chunk || chunk.type !== 'chunk') throw new Error('The service worker bundle has no script');
  return chunk.code;
}

/**
 * Writes `sw.js` into the build: the service worker with this build's
 * manifest (`build`, `core`, `deferred`, `onDemand`), made after every other
 * file of the bundle is known.
 */
export function serviceWorkerManifest(): Plugin {
  return {
    name: 'morvantile-service-worker-manifest',
    apply: 'build',
    generateBundle: {
      order: 'post',
      async handler(_options, bundle) {
        const manifest = manifestOf(buildIdOf(bundle), Object.keys(bundle));
        this.emitFile({ type: 'asset', fileName: 'sw.js', source: await bundleWorker(manifest) });
      },
    },
  };
}
