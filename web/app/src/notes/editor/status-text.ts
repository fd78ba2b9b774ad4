import type { AutosaveSnapshot } from "./autosave-instance";

/** The save status as the editor shows it. */
export function statusText(snapshot: Pick<AutosaveSnapshot, "status" | "error" | "retrying">): string {
  switch (snapshot.status) {
    case "saved":
      return "Saved";
    case "error": {
      // The message's own full stop is dropped so that the sentence ends once.
      const reason = `Could not save: ${(snapshot.error || "unknown error").replace(/\.$/, "")}.`;
      // Only a failure that is tried again says so; a refused field waits for the user's edit.
      return snapshot.retrying ? `${reason} Retrying…` : reason;
    }
    case "conflict":
      return "Not saved: changed elsewhere";
    default:
      return "Saving…";
  }
}

const WHITE_SPACE = /\s/;

/**
 * White-space separated words of the trimmed body; 0 for an empty body.
 * Counted in one pass without splitting, which in a long note would build a
 * string per word.
 */
export function wordCount(body: string): number {
  let words = 0;
  let inWord = false;
  for (let index = 0; index < body.length; index++) {
    const code = body.charCodeAt(index);
    const space =
      code === 32 || code === 10 || code === 9 || code === 13 || ((code > 127 || code === 11 || code === 12) && WHITE_SPACE.test(body[index]!));
    if (space) inWord = false;
    else if (!inWord) {
      inWord = true;
      words++;
    }
  }
  return words;
}
