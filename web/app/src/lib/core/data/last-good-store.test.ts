import { expect, it } from "vitest";
import { forgetLastGood, lastGood, rememberLastGood } from "./last-good-store";

it("keeps the 300 most recently used values, a read making its entry the newest", () => {
  forgetLastGood();
  for (let i = 0; i < 300; i += 1) rememberLastGood(`k${i}`, i);
  expect(lastGood("k0")).toEqual({ value: 0 });
  rememberLastGood("k300", 300);
  expect(lastGood("k1")).toBeUndefined();
  expect(lastGood("k0")).toEqual({ value: 0 });
  expect(lastGood("k300")).toEqual({ value: 300 });
  rememberLastGood("k2", "newer");
  expect(lastGood("k2")).toEqual({ value: "newer" });
});

it("tells a stored undefined apart from nothing stored", () => {
  forgetLastGood();
  rememberLastGood("empty", undefined);
  expect(lastGood("empty")).toEqual({ value: undefined });
  expect(lastGood("other")).toBeUndefined();
});
