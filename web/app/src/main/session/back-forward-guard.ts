/**
 * A page restored from the back-forward cache may belong to an account that
 * is no longer the device's: it clears the leaving state and reloads when the
 * last-account marker names another account than the one it shows.
 */
import { clearLeaving } from "../../lib/core/api/page-leave";
import { readStored } from "../../lib/core/storage/local-storage";
import { LAST_ACCOUNT_KEY } from "../../lib/core/storage/storage-keys";
import { markerSaysSignedOut, shownAccountId } from "./account-change-check";

export function restoredPageNeedsReload(): boolean {
  const marker = readStored(LAST_ACCOUNT_KEY);
  return marker !== null && !markerSaysSignedOut(marker) && marker !== shownAccountId();
}

let installed = false;

export function installBackForwardGuard(): void {
  if (installed || typeof window === "undefined") return;
  installed = true;
  window.addEventListener("pageshow", (event) => {
    if (!event.persisted) return;
    clearLeaving();
    if (restoredPageNeedsReload()) location.reload();
  });
}
