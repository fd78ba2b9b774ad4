/**
 * The two notices whose action is a full reload: a page chunk that failed to
 * load while online (a deployment replaced it), and a service worker that
 * announced the emergency kill switch.
 */
import { showUpdateNotice } from './update-notice';

export type Reload = () => void;

/** Vite reports a dynamic import that failed, of the chunk or of its preloads, as this window event. */
const CHUNK_FAILURE_EVENT = 'vite:preloadError';

export function watchChunkFailures(reload: Reload): void {
  window.addEventListener(CHUNK_FAILURE_EVENT, () => {
    if (navigator.onLine) showUpdateNotice('Morvantile was updated.', 'Reload', reload);
  });
}

export function watchKillSwitch(container: ServiceWorkerContainer, reload: Reload): void {
  container.addEventListener('message', (event) => {
    if ((event as MessageEvent).data?.type === 'sw-killed') showUpdateNotice('Morvantile was repaired.', 'Reload', reload);
  });
  container.startMessages();
}
