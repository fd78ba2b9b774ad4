import { describe, expect, it } from "vitest";
import { UNSAVED_PREFIX } from "../../../notes/editor/unsaved-copy";
import { DEVICE_KEYS, isAccountKey, LAST_ACCOUNT_KEY, RETURN_TO_KEY } from "./storage-keys";

describe("storage keys declared by each area", () => {
  it.each([
    [`${UNSAVED_PREFIX}1b4e28ba-2fa1-11d2-883f-0016d3cca427`, true],
    ["notes-layout", true],
    ["calendar:hidden", true],
    [RETURN_TO_KEY, true],
    ["morvantile:diagrams:unsaved:x", true],
    ["theme", false],
    [LAST_ACCOUNT_KEY, false],
    ["notes-right-pane", false],
    ["someone-else's-key", false],
  ])("%s is an account key: %s", (key, account) => {
    expect(isAccountKey(key)).toBe(account);
  });

  it("reads the device keys of an area from its own folder", () => {
    expect(DEVICE_KEYS).toEqual(expect.arrayContaining(["theme", LAST_ACCOUNT_KEY, "notes-right-pane-width"]));
  });
});
