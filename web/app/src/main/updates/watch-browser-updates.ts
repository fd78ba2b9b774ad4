/**
 * The update watcher of a browser tab: notices for replaced chunks and the
 * kill switch, registration of `/sw.js`, the "A new version is ready." notice
 * for a waiting worker, the hourly and on-visible checks, and the deferred
 * precache. The desktop program never calls this: it serves the files itself.
 */
import { precacheDeferredWhenIdle } from './precache-deferred';
import { type Reload, watchChunkFailures, watchKillSwitch } from './reload-notices';
import { scheduleUpdateChecks } from './update-checks';
import { announceWaitingWorkers } from './waiting-worker';

export const SERVICE_WORKER_PATH = '/sw.js';

// Installing a worker fetches every file of the build; registering after the
// page's own load keeps those fetches out of the first render's way.
function pageLoaded(): Promise<void> {
  if (document.readyState === 'complete') return Promise.resolve();
  return new Promise((done) => window.addEventListener('load', () => done(), { once: true }));
}

export async function watchBrowserUpdates(reload: Reload = () => location.reload()): Promise<void> {
  watchChunkFailures(reload);
  if (!('serviceWorker' in navigator)) return;
  const container = navigator.serviceWorker;
  watchKillSwitch(container, reload);
  await pageLoaded();
  let registration: ServiceWorkerRegistration;
  try {
    registration = await container.register(SERVICE_WORKER_PATH, { scope: '/' });
  } catch {
    return;
  }
  announceWaitingWorkers(registration, container, reload);
  scheduleUpdateChecks(registration);
  precacheDeferredWhenIdle(container);
}
