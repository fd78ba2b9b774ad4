// Emergency replacement for /sw.js. Deployed in place of the built worker, it
// takes over at once, deletes the build caches, tells the open windows (they
// offer "Morvantile was repaired." with a reload) and unregisters itself, so
// the next load comes straight from the network. Where there was nothing to
// repair (a tab that registers it afresh) it only unregisters, quietly.
self.addEventListener('install', () => self.skipWaiting());

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    const builds = (await caches.keys()).filter((name) => name.startsWith('morvantile-build-'));
    if (builds.length > 0) {
      await Promise.all(builds.map((name) => caches.delete(name)));
      await self.clients.claim();
      for (const client of await self.clients.matchAll({ type: 'window', includeUncontrolled: true }))
        client.postMessage({ type: 'sw-killed' });
    }
    await self.registration.unregister();
  })());
});
