import { describe, expect, it } from "vitest";
import { statusText, wordCount } from "./status-text";

describe("status text", () => {
  it.each([
    [{ status: "saved", error: undefined, retrying: false }, "Saved"],
    [{ status: "dirty", error: undefined, retrying: false }, "Saving…"],
    [{ status: "error", error: "Could not reach the server.", retrying: true }, "Could not save: Could not reach the server. Retrying…"],
    [{ status: "error", error: "A title is at most 200 characters.", retrying: false }, "Could not save: A title is at most 200 characters."],
    [{ status: "error", error: undefined, retrying: true }, "Could not save: unknown error. Retrying…"],
    [{ status: "conflict", error: undefined, retrying: false }, "Not saved: changed elsewhere"],
  ] as const)("%j reads %j", (snapshot, text) => {
    expect(statusText(snapshot)).toBe(text);
  });
});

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
