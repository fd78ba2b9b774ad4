/**
 * What happens when the API says the session is gone: registered callbacks
 * drop in-memory caches and abort running work, then the page loads /login
 * with the current address as `next`.
 */
import { isLeaving, leavePage } from "./page-leave";

const callbacks = new Set<() => void>();

/** Runs `callback` just before the page leaves for sign-in; returns the unregistration. */
export function onSessionEnded(callback: () => void): () => void {
  callbacks.add(callback);
  return () => callbacks.delete(callback);
}

/** Where to sign in again from `address` (path, query and fragment). */
export function signInAddressFor(address: string): string {
  const path = address.split(/[?#]/, 1)[0];
  if (path === "/login") return address;
  if (address === "/" || address.startsWith("/login?") || address.startsWith("/login/")) return "/login";
  return `/login?next=${encodeURIComponent(address)}`;
}

/** Leaves for the sign-in page; a second request while leaving is ignored. */
export function endSession(): Promise<never> {
  if (!isLeaving()) {
    for (const callback of [...callbacks]) {
      try {
        callback();
      } catch {
        // One failing callback must not keep the page from leaving.
      }
    }
  }
  return leavePage(signInAddressFor(location.pathname + location.search + location.hash));
}
