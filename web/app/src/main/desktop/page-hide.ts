/**
 * Tells every part of the page that saves when the page is hidden to do so
 * now: a `pagehide` page-transition event on the window, as a real unload
 * would send.
 */
function pageHideEvent(): Event {
  return typeof PageTransitionEvent === 'function'
    ? new PageTransitionEvent('pagehide', { persisted: false })
    : new Event('pagehide');
}

export function dispatchPageHide(): void {
  window.dispatchEvent(pageHideEvent());
}

/**
 * The same when the program is quitting: the page's life ends here, so a
 * `pagehide` the webview may still send while it closes is stopped before any
 * listener, and those listeners run once.
 */
export function dispatchLastPageHide(): void {
  const last = pageHideEvent();
  window.addEventListener('pagehide', (event) => {
    if (event !== last) event.stopImmediatePropagation();
  }, { capture: true });
  window.dispatchEvent(last);
}
