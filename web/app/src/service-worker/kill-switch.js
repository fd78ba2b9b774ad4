// Emergency replacement for /sw.js. Deployed in place of the built worker, it
// takes over at once, deletes the build caches, tells the open windows (they
// offer "Morvantile was repaired." with a reload) and unregisters itself, so
// the next load comes straight from the network. Windows are told only when
// there was something to repair: a tab that never had the worker stays quiet.
self.addEventListener('install', () => self.skipWaiting());

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    const builds = (await caches.keys()).filter((name) => name.startsWith('morvantile-build-'));
    await Promise.all(builds.map((name) => caches.delete(name)));
    await self.clients.claim();
    if (builds.length > 0) {
      for (const client of await self.clients.matchAll({ type: 'window', includeUncontrolled: true }))
        client.postMessage({ type: 'sw-killed' });
    }
    await self.registration.unregister();
  })());
});
