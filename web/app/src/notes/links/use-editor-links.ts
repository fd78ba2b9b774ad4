/**
 * What the note editor needs for links: the surface extensions, and once the
 * surface exists, the link commands, chips that follow the titles map, targets
 * resolved from the body (300 ms after typing pauses) and jumps to the
 * address's fragment.
 */
import { createAsync, useLocation, useNavigate } from "@solidjs/router";
import type { EditorView } from "@codemirror/view";
import { createEffect, on, onCleanup } from "solid-js";
import { commandRegistry } from "../../ui/commands/app-registry";
import { noteTree } from "../tree/tree-requests";
import { editorLinkCommands, editorLinkExtensions, jumpToFragment, redrawChips } from "./editor-links";
import { useTitles } from "./link-targets";
import type { OpenLinkRequest } from "./mention-chips";
import { findMentions, noteLinkAddress } from "./mentions";

const BODY_DEBOUNCE_MS = 300;

export function useEditorLinks() {
  const navigate = useNavigate();
  const location = useLocation();
  const tree = createAsync(() => noteTree());
  const { titles, request } = useTitles(tree);
  let timer: ReturnType<typeof setTimeout> | undefined;
  onCleanup(() => clearTimeout(timer));

  const follow = (link: OpenLinkRequest) =>
    navigate(link.trashed ? "/notes/trash" : noteLinkAddress(link.noteId, { heading: link.blockId ? null : link.heading, blockId: link.blockId }));

  const requestTargets = (body: string) => request(findMentions(body).map((mention) => mention.target));

  return {
    extensions: editorLinkExtensions(titles, follow),
    bodyChanged(readBody: () => string) {
      clearTimeout(timer);
      timer = setTimeout(() => requestTargets(readBody()), BODY_DEBOUNCE_MS);
    },
    attach(view: EditorView) {
      onCleanup(commandRegistry.registerCommands(editorLinkCommands(titles, follow)));
      requestTargets(view.state.doc.toString());
      createEffect(on(titles, () => redrawChips(view), { defer: true }));
      createEffect(on(() => location.hash, (hash) => {
        if (hash) requestAnimationFrame(() => jumpToFragment(view, hash));
      }));
    },
  };
}
