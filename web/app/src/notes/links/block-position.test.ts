import { describe, expect, it } from "vitest";
import { blockStart, headingStart } from "./block-position";

describe("link targets in a body", () => {
  it("an own-line marker below a table opens at the table's first line", () => {
    const text = "Intro\n\n| a | b |\n| - | - |\n| 1 | 2 |\n\n^tbl\n";
    expect(blockStart(text, "tbl")).toBe(text.indexOf("| a |"));
  });

  it("an inline marker names its line; an unknown id nothing", () => {
    const text = "One\n- item ^it-1\n";
    expect(blockStart(text, "it-1")).toBe(4);
    expect(blockStart(text, "nope")).toBeNull();
  });

  it("a heading with accented capitals and an exclamation mark is reached by its plain slug", () => {
    const text = "x\n## ÉCOLE Été!\n";
    expect(headingStart(text, "ecole-ete")).toBe(2);
    expect(headingStart(text, decodeURIComponent("%C3%A9cole-%C3%A9t%C3%A9"))).toBe(2);
    expect(headingStart(text, "other")).toBeNull();
  });
});
