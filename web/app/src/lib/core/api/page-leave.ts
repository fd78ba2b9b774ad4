/**
 * Full page loads that leave this page. Once one has started, further leave
 * requests do nothing; a page restored from the back-forward cache clears that.
 */
let leaving = false;

export function isLeaving(): boolean {
  return leaving;
}

/** Starts a full page load of `address` and never settles, so nothing after it runs. */
export function leavePage(address: string, options: { replace?: boolean } = {}): Promise<never> {
  if (!leaving) {
    leaving = true;
    if (options.replace) location.replace(address);
    else location.assign(address);
  }
  return new Promise<never>(() => undefined);
}

/** For a page restored from the back-forward cache. */
export function clearLeaving(): void {
  leaving = false;
}
