import { describe, expect, it } from "vitest";
import { countText } from "./count-text";
import { deleteQuestion, emptyTrashQuestion, movedToTrashText } from "./delete-texts";

describe("countText", () => {
  it.each<[Parameters<typeof countText>, string]>([
    [[1, "note"], "1 note"],
    [[0, "note"], "0 notes"],
    [[2, "note"], "2 notes"],
    [[1, "note", true], "1+ notes"],
    [[50, "note", true], "50+ notes"],
    [[3, "child", false, "children"], "3 children"],
    [[12345, "card"], "12,345 cards"],
  ])("%j gives %s", (args, text) => {
    expect(countText(...args)).toBe(text);
  });
});

describe("deleteQuestion", () => {
  it.each<[string, Parameters<typeof deleteQuestion>, [string, string, string, string]]>([
    ["a named item of a kind", [{ kind: "note", name: "Plans" }, { permanent: true }], ['Delete the note "Plans"?', "This can't be undone.", "Delete note", "Keep note"]],
    ["a named item without a kind", [{ name: "Plans" }], ['Delete "Plans"?', "", "Delete", "Keep it"]],
    ["an unnamed item of a kind", [{ kind: "chat" }], ["Delete this chat?", "", "Delete chat", "Keep chat"]],
    ["an unnamed item without a kind", [{}], ["Delete this item?", "", "Delete", "Keep it"]],
    ["a count of one", [{ kind: "file", count: 1 }], ["Delete this file?", "", "Delete file", "Keep file"]],
    ["several", [{ kind: "file", count: 3 }, { permanent: true }], ["Delete 3 files?", "This can't be undone.", "Delete 3 files", "Keep them"]],
    ["several with a plural", [{ kind: "entry", plural: "entries", count: 2 }], ["Delete 2 entries?", "", "Delete 2 entries", "Keep them"]],
    [
      "an extra sentence, trimmed",
      [{ kind: "folder", name: "Work" }, { extra: "  Its notes move along. ", permanent: true }],
      ['Delete the folder "Work"?', "Its notes move along. This can't be undone.", "Delete folder", "Keep folder"],
    ],
  ])("%s", (_, args, [title, body, confirm, cancel]) => {
    expect(deleteQuestion(...args)).toEqual({ title, body, confirm, cancel, danger: true });
  });

  it("empties a trash with the listed counts", () => {
    expect(emptyTrashQuestion([countText(2, "folder"), countText(1, "file")])).toEqual({
      title: "Delete 2 folders and 1 file in the trash?",
      body: "This can't be undone.",
      confirm: "Empty trash",
      cancel: "Keep them",
      danger: true,
    });
  });
});

describe("movedToTrashText", () => {
  it.each<[Parameters<typeof movedToTrashText>[0], string]>([
    [{ name: "Plans", kind: "note" }, 'Moved "Plans" to the trash.'],
    [{ kind: "diagram" }, "Moved the diagram to the trash."],
    [{ kind: "note", count: 3 }, "Moved 3 notes to the trash."],
    [{ kind: "note", count: 1 }, "Moved 1 note to the trash."],
  ])("%j", (subject, text) => {
    expect(movedToTrashText(subject)).toBe(text);
  });
});
