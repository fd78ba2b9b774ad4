import { describe, expect, it } from "vitest";
import { linkFirstPlainMention } from "./plain-mentions";

const target = { id: "0b7e3c1a-5d2f-4e8a-9c1b-2f3a4b5c6d7e", title: "Road Map", aliases: ["plan", "", "a [b]"] };
const mention = (alias?: string) => `@[${target.id}${alias ? `|${alias}` : ""}]`;

describe("linking a plain mention", () => {
  it.each([
    ["the exact title becomes a plain mention", "See Road Map.", `See ${mention()}.`],
    ["other casing keeps its text as the alias", "see the road map", `see the ${mention("road map")}`],
    ["the earliest term wins", "a plan for the Road Map", `a ${mention("plan")} for the Road Map`],
    ["inside a word is no match", "planet", null],
    ["after a backslash is no match", "\\plan", null],
    ["inside code is no match", "`plan`", null],
    ["inside a link target is no match", "[text](https://x.org/plan)", null],
    ["inside a web address is no match", "https://example.org/plan/x", null],
    ["inside a mention is no match", mention("plan"), null],
    ["a later plain one still counts", "`plan` then plan", `\`plan\` then ${mention("plan")}`],
  ])("%s", (_name, body, linked) => expect(linkFirstPlainMention(body, target)).toBe(linked));
});
