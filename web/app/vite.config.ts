import { defineConfig } from 'vite';
import solid from 'vite-plugin-solid';
import { bundledLicences } from './build-plugins/bundled-licences.ts';
import { cheapLocaleCheck } from './build-plugins/cheap-locale-check.ts';
import { eagerCompileHint } from './build-plugins/eager-compile-hint.ts';
import { firstRenderChunk } from './build-plugins/first-render-chunk.ts';
import { preloadStartChunk } from './build-plugins/preload-start-chunk.ts';
import { routeChunkMap } from './build-plugins/route-chunk-map.ts';
import { serviceWorkerManifest } from './build-plugins/service-worker-manifest.ts';

// The API origin the desktop program talks to. The API client reads it as
// `import.meta.env.MORVANTILE_WEB_ORIGIN` (declared in src/main/build-constants.d.ts);
// in a browser tab the client uses the page's own origin instead.
const webOrigin = (process.env.MORVANTILE_WEB_ORIGIN || 'http://127.0.0.1:8787').replace(/\/+$/, '');

// What the first signed-in page runs: the entry script, the main chunk, its layout and the dashboard.
const firstPage = { entry: 'src/main/entry.ts', main: 'src/main/start.tsx', pages: ['src/routes/(app).tsx', 'src/routes/(app)/index.tsx'] };

export default defineConfig({
  base: '/',
  plugins: [
    solid(),
    cheapLocaleCheck(),
    bundledLicences(),
    preloadStartChunk('/src/main/start.tsx'),
    routeChunkMap('src/routes'),
    firstRenderChunk({ ...firstPage, routesFolder: 'src/routes' }),
    eagerCompileHint(firstPage),
    serviceWorkerManifest(),
  ],
  define: {
    'import.meta.env.MORVANTILE_WEB_ORIGIN': JSON.stringify(webOrigin),
    'import.meta.env.MORVANTILE_PUBLIC_SITE': JSON.stringify(process.env.MORVANTILE_PUBLIC_SITE ?? ''),
  },
  build: {
    outDir: 'dist',
    assetsDir: 'assets',
    target: 'es2022',
    modulePreload: { polyfill: true },
    sourcemap: false,
  },
  server: {
    proxy: { '/api': webOrigin },
  },
});
