/**
 * The two kinds of browser storage keys on one device: device keys stay
 * whoever signs in; account keys hold one account's data and are wiped when
 * another account (or nobody) takes over.
 */

/** The last account signed in on this device: an id, or empty / `demo:…` when signed out. */
export const LAST_ACCOUNT_KEY = "morvantile:account";

/** A same-origin path to open after the next sign-in. */
export const RETURN_TO_KEY = "morvantile:return-to";

export const DEVICE_KEYS: readonly string[] = [
  "theme",
  "chats:panel-width",
  "chats:panel-hidden",
  "chats:details-width",
  "chats:details-hidden",
  "chats:details-tab",
  "notes-right-pane",
  "notes-right-pane-width",
  LAST_ACCOUNT_KEY,
];

export const ACCOUNT_KEYS: readonly string[] = [
  "morvantile:chat-drafts",
  "notes-layout",
  "notes-open-tabs",
  "notes-recent",
  "notes-recent-searches",
  "morvantile:timer",
  "morvantile:timer-alarm",
  "calendar:hidden",
  RETURN_TO_KEY,
  "projects:collapsed-columns",
  "morvantile:diagrams:views",
];

export const ACCOUNT_KEY_PREFIXES: readonly string[] = [
  "morvantile:fitness:run:",
  "morvantile:notes:unsaved:",
  "morvantile:diagrams:unsaved:",
];

export function isAccountKey(key: string): boolean {
  return ACCOUNT_KEYS.includes(key) || ACCOUNT_KEY_PREFIXES.some((prefix) => key.startsWith(prefix));
}
