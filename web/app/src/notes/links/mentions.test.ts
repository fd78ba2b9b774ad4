import { readFileSync } from "node:fs";
import { join } from "node:path";
import { describe, expect, it } from "vitest";
import { findHeadings, findMentions, headingSlug, noteLinkAddress, writeMention } from "./mentions";

// The table the server's tests read too.
const table = JSON.parse(readFileSync(join(process.cwd(), "../../tests/data/note-mentions.json"), "utf8")) as {
  cases: { name: string; text: string; mentions: { source: string; target: string; heading: string | null; blockId: string | null; alias: string | null }[] }[];
};

const ID = "0b7e3c1a-5d2f-4e8a-9c1b-2f3a4b5c6d7e";

describe("mentions", () => {
  it.each(table.cases.map((c) => [c.name, c] as const))("%s", (_name, example) => {
    const found = findMentions(example.text).map((m) => ({
      source: example.text.slice(m.from, m.to), target: m.target, heading: m.heading, blockId: m.blockId, alias: m.alias,
    }));
    expect(found).toEqual(example.mentions);
  });

  it("writes what it reads", () => {
    for (const options of [{}, { heading: "Plan" }, { blockId: "abc123", alias: "see" }, { alias: "x" }]) {
      const text = writeMention(ID, options);
      const [mention] = findMentions(text);
      expect(mention).toMatchObject({ target: ID, heading: null, blockId: null, alias: null, ...options });
    }
  });
});

describe("heading anchors", () => {
  it.each([
    ["ÉTÉ à Paris!", "ete-a-paris"],
    ["  Two   words ", "two-words"],
    ["!!!", ""],
    ["ﬁve", "five"],
  ])("%s becomes %s", (heading, slug) => expect(headingSlug(heading)).toBe(slug));

  it("addresses name the block, else the slug", () => {
    expect(noteLinkAddress(ID, { blockId: "b1", heading: "x" })).toBe(`/notes/${ID}#^b1`);
    expect(noteLinkAddress(ID, { heading: "Été" })).toBe(`/notes/${ID}#ete`);
    expect(noteLinkAddress(ID, { heading: "!!" })).toBe(`/notes/${ID}`);
  });

  it("headings outside code, with closing marks taken off", () => {
    const text = "# One #\n```\n# Not\n```\n    # Indented code\n### Three ###  \n#NoSpace\n#   \n";
    expect(findHeadings(text).map((h) => [h.level, h.text])).toEqual([[1, "One"], [3, "Three"]]);
  });
});
