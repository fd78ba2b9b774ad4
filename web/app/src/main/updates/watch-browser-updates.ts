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

export async function watchBrowserUpdates(reload: Reload = () => location.reload()): Promise<void> {
  watchChunkFailures(reload);
  if (!('serviceWorker' in navigator)) return;
  const container = navigator.serviceWorker;
  watchKillSwitch(container, reload);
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
