/** Whether the page runs as an installed web app on an Apple phone or tablet (links open in Safari there). */
export function runsAsInstalledIosApp(): boolean {
  if (typeof navigator === 'undefined' || typeof window === 'undefined') return false;
  const agent = navigator.userAgent;
  const appleMobile = /iPhone|iPad|iPod/.test(agent) || (/Macintosh/.test(agent) && navigator.maxTouchPoints > 0);
  const standalone =
    window.matchMedia?.('(display-mode: standalone)').matches === true ||
    (navigator as Navigator & { standalone?: boolean }).standalone === true;
  return appleMobile && standalone;
}
