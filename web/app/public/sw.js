// Placeholder service worker: it caches nothing and leaves every request to
// the network, so registering it can never serve a stale or wrong file.
self.addEventListener('install', () => self.skipWaiting());
self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));
