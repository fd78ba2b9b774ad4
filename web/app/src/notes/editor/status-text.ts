import type { AutosaveSnapshot } from "./autosave-instance";

/** The save status as the editor shows it. */
export function statusText(snapshot: Pick<AutosaveSnapshot, "status" | "error">): string {
  switch (snapshot.status) {
    case "saved":
      return "Saved";
    case "error":
      // The message's own full stop is dropped so that the sentence ends once.
      return `Could not save: ${(snapshot.error || "unknown error").replace(/\.$/, "")}. Retrying…`;
    case "conflict":
      return "Not saved: changed elsewhere";
    default:
      return "Saving…";
  }
}

/** White-space separated words of the trimmed body; 0 for an empty body. */
export const wordCount = (body: string) => (body.trim() === "" ? 0 : body.trim().split(/\s+/).length);
