/**
 * The two kinds of browser storage keys on one device: device keys stay
 * whoever signs in; account keys hold one account's data and are wiped when
 * another account (or nobody) takes over.
 *
 * Each area declares its own keys in `src/<area>/storage-keys.ts` (an export
 * `storageKeys`); every such file is read here when the page starts, so a wipe
 * knows the keys of areas whose pages have not loaded yet.
 */

/** The keys one area keeps in browser storage. */
export interface AreaStorageKeys {
  /** Kept across accounts. */
  device?: readonly string[];
  /** Wiped when another account signs in. */
  account?: readonly string[];
  /** Prefixes of account keys that end in an id. */
  accountPrefixes?: readonly string[];
}

/** The last account signed in on this device: an id, or empty / `demo:…` when signed out. */
export const LAST_ACCOUNT_KEY = "morvantile:account";

/** A same-origin path to open after the next sign-in. */
export const RETURN_TO_KEY = "morvantile:return-to";

/** The keys of the page's frame: the theme, the account marker and the address to return to. */
const FRAME_KEYS: AreaStorageKeys = { device: ["theme", LAST_ACCOUNT_KEY], account: [RETURN_TO_KEY] };

/**
 * Keys of areas that do not have their folder yet; each area moves its entry
 * into its own `storage-keys.ts` when it arrives.
 */
const AREAS_TO_COME: AreaStorageKeys = {
  device: ["chats:panel-width", "chats:panel-hidden", "chats:details-width", "chats:details-hidden", "chats:details-tab"],
  account: [
    "morvantile:chat-drafts",
    "morvantile:diagrams:views",
  ],
  accountPrefixes: ["morvantile:fitness:run:", "morvantile:diagrams:unsaved:"],
};

const declared = import.meta.glob<AreaStorageKeys>("../../../*/storage-keys.ts", { eager: true, import: "storageKeys" });
const areas: AreaStorageKeys[] = [FRAME_KEYS, AREAS_TO_COME, ...Object.values(declared)];

export const DEVICE_KEYS: readonly string[] = areas.flatMap((area) => area.device ?? []);
export const ACCOUNT_KEYS: readonly string[] = areas.flatMap((area) => area.account ?? []);
export const ACCOUNT_KEY_PREFIXES: readonly string[] = areas.flatMap((area) => area.accountPrefixes ?? []);

export function isAccountKey(key: string): boolean {
  return ACCOUNT_KEYS.includes(key) || ACCOUNT_KEY_PREFIXES.some((prefix) => key.startsWith(prefix));
}
