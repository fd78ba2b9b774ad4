/**
 * A new service worker that waits behind the one controlling the page: it is
 * announced once with "A new version is ready.", and "Update" asks it to take
 * over (`skip-waiting`), then reloads into the new build.
 */
import type { Reload } from './reload-notices';
import { showUpdateNotice } from './update-notice';

/** How long "Update" waits for the new worker to take control before reloading anyway. */
export const TAKEOVER_WAIT_MS = 15_000;

export function announceWaitingWorkers(registration: ServiceWorkerRegistration, container: ServiceWorkerContainer, reload: Reload): void {
  const announced = new WeakSet<ServiceWorker>();
  const check = () => {
    const waiting = registration.waiting;
    if (!waiting || !container.controller || announced.has(waiting)) return;
    announced.add(waiting);
    showUpdateNotice('A new version is ready.', 'Update', () => switchToWaitingWorker(registration, container, reload));
  };
  registration.addEventListener('updatefound', () => {
    registration.installing?.addEventListener('statechange', check);
  });
  check();
}

export function switchToWaitingWorker(registration: ServiceWorkerRegistration, container: ServiceWorkerContainer, reload: Reload): void {
  const waiting = registration.waiting;
  if (!waiting) {
    reload();
    return;
  }
  let done = false;
  const reloadOnce = () => {
    if (done) return;
    done = true;
    clearTimeout(timer);
    container.removeEventListener('controllerchange', reloadOnce);
    reload();
  };
  container.addEventListener('controllerchange', reloadOnce);
  const timer = setTimeout(reloadOnce, TAKEOVER_WAIT_MS);
  waiting.postMessage({ type: 'skip-waiting' });
}
