/**
 * Tells every part of the page that saves when the page is hidden to do so
 * now: a `pagehide` page-transition event on the window, as a real unload
 * would send.
 */
export function dispatchPageHide(): void {
  const event =
    typeof PageTransitionEvent === 'function'
      ? new PageTransitionEvent('pagehide', { persisted: false })
      : new Event('pagehide');
  window.dispatchEvent(event);
}
