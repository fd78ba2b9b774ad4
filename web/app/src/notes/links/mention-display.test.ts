import { describe, expect, it } from "vitest";
import { mentionDisplay } from "./mention-display";

const target = "0b7e3c1a-5d2f-4e8a-9c1b-2f3a4b5c6d7e";
const plain = { target, heading: null, blockId: null, alias: null };

describe("mention display", () => {
  it.each([
    ["live, by title", plain, { state: "live", title: "Plan" }, "Plan", null, "Link to note Plan"],
    ["live, untitled", plain, { state: "live", title: "" }, "Untitled", null, "Link to note Untitled"],
    ["alias and block", { ...plain, alias: "see", blockId: "b1" }, { state: "live", title: "Plan" }, "see › ^b1", null, "Link to note see › ^b1"],
    ["heading", { ...plain, heading: "Goals" }, { state: "live", title: "Plan" }, "Plan › Goals", null, "Link to note Plan › Goals"],
    ["trashed", plain, { state: "trashed", title: "Old" }, "Old", "This note is in the trash", "Old: This note is in the trash"],
    ["purged without alias", plain, { state: "missing", title: "" }, "Unknown note", "This note no longer exists (0b7e3c1a)", "Unknown note: this note no longer exists"],
    ["purged with alias", { ...plain, alias: "old plan" }, { state: "missing", title: "" }, "old plan", "This note no longer exists (0b7e3c1a)", "old plan: this note no longer exists"],
    ["pending", plain, undefined, "…", null, "…: loading"],
  ] as const)("%s", (_name, mention, resolved, text, tooltip, label) => {
    expect(mentionDisplay(mention, resolved)).toMatchObject({ text, tooltip, label });
  });
});
