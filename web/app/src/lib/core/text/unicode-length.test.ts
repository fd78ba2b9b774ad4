import { describe, expect, it } from "vitest";
import { codePointCount, utf8ByteLength } from "./unicode-length";

describe("unicode lengths", () => {
  it.each([
    ["", 0, 0],
    ["abc", 3, 3],
    ["é", 1, 2],
    ["€", 1, 3],
    ["😀", 1, 4],
    ["a😀b", 3, 6],
    ["\ud800", 1, 3],
    ["\udc00x", 2, 4],
  ])("%j is %i code points and %i UTF-8 bytes", (text, points, bytes) => {
    expect(codePointCount(text)).toBe(points);
    expect(utf8ByteLength(text)).toBe(bytes);
    expect(codePointCount(text)).toBe([...text].length);
    expect(utf8ByteLength(text)).toBe(new TextEncoder().encode(text).length);
  });
});
