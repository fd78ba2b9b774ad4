/**
 * Keeps browser storage of different accounts apart. Run with every read of
 * the signed-in account: a different account than the device last saw wipes
 * the previous account's keys before anything of the new one shows, and a
 * page that already showed (or read storage of) another account reloads so
 * nothing of it stays in memory.
 */
import { showAccount } from "../../lib/core/data/account-scoped";
import { hasReadAccountValue, readStored, wipeAccountKeys, writeStored } from "../../lib/core/storage/local-storage";
import { LAST_ACCOUNT_KEY } from "../../lib/core/storage/storage-keys";

export type AccountChange = "continue" | "reload";

/** What the page has shown so far: nothing read yet, nobody, or one account id. */
type Shown = { kind: "unread" } | { kind: "nobody" } | { kind: "account"; id: string };

let shown: Shown = { kind: "unread" };

/** True when the marker says signed out (empty, `demo:…`); false when absent or naming an account. */
export function markerSaysSignedOut(marker: string | null): boolean {
  return marker !== null && (marker === "" || marker.startsWith("demo:"));
}

export function checkAccountChange(account: { id: string } | null): AccountChange {
  if (account === null) {
    if (shown.kind === "account") return "reload";
    shown = { kind: "nobody" };
    showAccount(null);
    return "continue";
  }
  if (shown.kind === "account" && shown.id === account.id) return "continue";
  const marker = readStored(LAST_ACCOUNT_KEY);
  const wipe = markerSaysSignedOut(marker) || (marker !== null && marker !== account.id);
  if (wipe) wipeAccountKeys();
  if (marker !== account.id) writeStored(LAST_ACCOUNT_KEY, account.id);
  const hadOther = shown.kind === "account";
  shown = { kind: "account", id: account.id };
  showAccount(account.id);
  return hadOther || (wipe && hasReadAccountValue()) ? "reload" : "continue";
}

/** The account id this page has shown, or null. */
export function shownAccountId(): string | null {
  return shown.kind === "account" ? shown.id : null;
}
