import { For, type JSX } from "solid-js";
import { mentionDisplay, type TitlesMap } from "./mention-display";
import { findMentions } from "./mentions";

/** A cut snippet: a partial mention at the start and an unfinished `@[` at the end each become "…". */
export function cleanSnippet(snippet: string): string {
  return snippet
    .replace(/^…?[0-9a-fA-F-]*(?:#[^\]|]*)?(?:\|[^\]]*)?\](?=\s|$)/, "…")
    .replace(/@\[[^\]]*$/, "…");
}

/** A snippet with its mentions drawn as chips. */
export function SnippetText(props: { snippet: string; titles: TitlesMap }): JSX.Element {
  const parts = () => {
    const text = cleanSnippet(props.snippet);
    const out: (string | { text: string; state: string; tooltip: string | null })[] = [];
    let at = 0;
    for (const mention of findMentions(text)) {
      out.push(text.slice(at, mention.from));
      const shown = mentionDisplay(mention, props.titles.get(mention.target));
      out.push({ text: `@${shown.text}`, state: shown.state, tooltip: shown.tooltip });
      at = mention.to;
    }
    out.push(text.slice(at));
    return out;
  };
  return (
    <span class="note-snippet">
      <For each={parts()}>
        {(part) => typeof part === "string" ? part : (
          <span class="note-mention" data-state={part.state} title={part.tooltip ?? undefined}>{part.text}</span>
        )}
      </For>
    </span>
  );
}
