import { describe, expect, it } from "vitest";
import { cleanSnippet } from "./SnippetText";

describe("cut snippets", () => {
  it.each([
    ["…5d2f-4e8a-9c1b-2f3a4b5c6d7e|plan] and more", "… and more"],
    ["…c6d7e#Goals] rest", "… rest"],
    ["start @[0b7e3c1a-5d2f", "start …"],
    ["whole @[0b7e3c1a-5d2f-4e8a-9c1b-2f3a4b5c6d7e] text", "whole @[0b7e3c1a-5d2f-4e8a-9c1b-2f3a4b5c6d7e] text"],
  ])("%s", (snippet, cleaned) => expect(cleanSnippet(snippet)).toBe(cleaned));
});
