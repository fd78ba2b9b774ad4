import { describe, expect, it } from "vitest";
import { wordCount } from "./status-text";

describe("word count", () => {
  it.each([
    ["", 0],
    [" \n\t ", 0],
    ["one", 1],
    ["  one  two\n\nthree  ", 3],
    ["tab\tand\r\nline\vfeed\fend", 5],
    ["no\u00a0break and\u3000ideographic\u2028separator", 5],
    ["zero\u200bwidth joins", 2],
    ["emoji 😀 counts, *marks* too", 5],
  ])("%j has %i words", (body, words) => {
    expect(wordCount(body)).toBe(words);
  });
});
