import { describe, expect, it } from "vitest";
import { aliasProblem, normaliseAlias } from "./alias-name";

describe("aliases", () => {
  it.each([
    ["  Road   [map]  ", "Road map"],
    ["a\tb\nc", "a b c"],
    [`${"x".repeat(99)} yz`, "x".repeat(99)],
    ["x".repeat(101), "x".repeat(100)],
  ])("%j becomes %j", (typed, kept) => expect(normaliseAlias(typed)).toBe(kept));

  it.each([
    ["", "Type an alias."],
    ["garden PLAN", "That is already the note's title."],
    ["beds", "“beds” is already an alias."],
    ["paths", null],
  ])("%j: %s", (alias, problem) => expect(aliasProblem(alias, "Garden plan", ["Beds"])).toBe(problem));
});
