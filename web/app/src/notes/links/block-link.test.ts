import { describe, expect, it } from "vitest";
import { blockLink, NO_BLOCK_NOTICE } from "./block-link";
import { blockStart } from "./block-position";

const apply = (text: string, cursorText: string) => {
  const result = blockLink(text, text.indexOf(cursorText), () => 0.5);
  if ("notice" in result) return { text, result };
  const changed = result.change ? text.slice(0, result.change.from) + result.change.insert + text.slice(result.change.to) : text;
  return { text: changed, result };
};

describe("copy link to block", () => {
  it("marks the paragraph's last line, and a second copy reuses the id", () => {
    const once = apply("First line\nsecond line  \n\nNext", "First");
    expect(once.text).toBe("First line\nsecond line ^ssssss\n\nNext");
    const twice = apply(once.text, "First");
    expect(twice.text).toBe(once.text);
    expect(twice.result).toEqual({ id: "ssssss", change: null });
  });

  it("a list item or heading line is its own block", () => {
    expect(apply("- one\n- two", "one").text).toBe("- one ^ssssss\n- two");
    expect(apply("## Plans\nbody", "Plans").text).toBe("## Plans ^ssssss\nbody");
  });

  it("a table gets a marker below it, which then names the table's first line", () => {
    const text = "| a | b |\n| - | - |\n| 1 | 2 |\n\nafter";
    const { text: marked, result } = apply(text, "1 |");
    expect(marked).toBe("| a | b |\n| - | - |\n| 1 | 2 |\n\n^ssssss\n\nafter");
    expect(blockStart(marked, (result as { id: string }).id)).toBe(0);
    expect(apply(marked, "2 |").result).toEqual({ id: "ssssss", change: null });
  });

  it("a code block gets a marker below the fence", () => {
    expect(apply("```\ncode\n```", "code").text).toBe("```\ncode\n```\n\n^ssssss");
  });

  it.each([["a blank line", "a\n\nb", 2], ["a bare bullet", "- \n", 0]] as const)("%s gives the notice", (_name, text, cursor) => {
    expect(blockLink(text, cursor, () => 0.5)).toEqual({ notice: NO_BLOCK_NOTICE });
  });
});
