/**
 * Asks the browser to look for a new service worker every hour, and when the
 * page becomes visible more than 15 minutes after the last look. A failed
 * look (offline, server down) is ignored; the next one tries again.
 */
export const CHECK_EVERY_MS = 60 * 60 * 1000;
export const CHECK_WHEN_VISIBLE_AFTER_MS = 15 * 60 * 1000;

export function scheduleUpdateChecks(registration: ServiceWorkerRegistration): void {
  let lastCheck = Date.now();
  const check = () => {
    lastCheck = Date.now();
    registration.update().catch(() => undefined);
  };
  setInterval(check, CHECK_EVERY_MS);
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'visible' && Date.now() - lastCheck > CHECK_WHEN_VISIBLE_AFTER_MS) check();
  });
}
