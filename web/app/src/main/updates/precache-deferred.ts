/**
 * Once a service worker is ready, asks it to cache the build's large deferred
 * files (`precache-deferred`) when the browser is idle, at most 10 seconds
 * later, or after 3 seconds where idle callbacks do not exist.
 */
export const IDLE_TIMEOUT_MS = 10_000;
export const WITHOUT_IDLE_CALLBACKS_MS = 3_000;

export function precacheDeferredWhenIdle(container: ServiceWorkerContainer): void {
  container.ready.then((registration) => {
    const ask = () => registration.active?.postMessage({ type: 'precache-deferred' });
    if (typeof window.requestIdleCallback === 'function') window.requestIdleCallback(ask, { timeout: IDLE_TIMEOUT_MS });
    else setTimeout(ask, WITHOUT_IDLE_CALLBACKS_MS);
  }).catch(() => undefined);
}
