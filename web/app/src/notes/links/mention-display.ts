/** How a mention shows: its text, tooltip and accessible label from the target's state. */
import type { TargetState } from "./link-resolver";
import type { Mention } from "./mentions";

export interface LinkTarget {
  state: Exclude<TargetState, "pending">;
  title: string;
  aliases?: readonly string[];
  updatedAt?: string;
}

/** Every note of the tree snapshot (live), plus the resolver's answers for the others. */
export type TitlesMap = ReadonlyMap<string, LinkTarget>;

export interface MentionDisplay {
  state: TargetState;
  text: string;
  tooltip: string | null;
  label: string;
}

export function mentionDisplay(mention: Pick<Mention, "target" | "heading" | "blockId" | "alias">, target: LinkTarget | undefined): MentionDisplay {
  const state: TargetState = target?.state ?? "pending";
  const name =
    mention.alias ??
    (target?.title ? target.title : state === "missing" ? "Unknown note" : state === "pending" ? "…" : "Untitled");
  const text = name + (mention.blockId ? ` › ^${mention.blockId}` : mention.heading ? ` › ${mention.heading}` : "");
  switch (state) {
    case "live":
      return { state, text, tooltip: null, label: `Link to note ${text}` };
    case "trashed":
      return { state, text, tooltip: "This note is in the trash", label: `${text}: This note is in the trash` };
    case "missing":
      return { state, text, tooltip: `This note no longer exists (${mention.target.slice(0, 8)})`, label: `${text}: this note no longer exists` };
    default:
      return { state, text, tooltip: null, label: `${text}: loading` };
  }
}
