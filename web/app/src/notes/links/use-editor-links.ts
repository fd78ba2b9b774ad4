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
import { openInWorkspace } from "../workspace/workspace-store";
import { editorLinkCommands, editorLinkExtensions, jumpToFragment, redrawChips } from "./editor-links";
import { useTitles } from "./link-targets";
import type { OpenLinkRequest } from "./mention-chips";
import { findMentions, noteLinkAddress } from "./mentions";

const BODY_DEBOUNCE_MS = 300;

export function useEditorLinks(noteId: string) {
  const navigate = useNavigate();
  const location = useLocation();
  const tree = createAsync(() => noteTree());
  const { titles, request } = useTitles(tree);
  let timer: ReturnType<typeof setTimeout> | undefined;
  onCleanup(() => clearTimeout(timer));

  // The workspace opens the note (in place, a new tab or a split), which moves
  // the address; the fragment then joins that same history entry.
  const follow = (link: OpenLinkRequest) => {
    if (link.trashed) return navigate("/notes/trash");
    openInWorkspace({ noteId: link.noteId, newTab: link.newTab, split: link.split });
    const address = noteLinkAddress(link.noteId, { heading: link.blockId ? null : link.heading, blockId: link.blockId });
    navigate(address, { replace: address.includes("#") });
  };

  const requestTargets = (body: string) => request(findMentions(body).map((mention) => mention.target));

  return {
    extensions: editorLinkExtensions(titles, follow),
    bodyChanged(readBody: () => string) {
      clearTimeout(timer);
      timer = setTimeout(() => requestTargets(readBody()), BODY_DEBOUNCE_MS);
    },
    attach(view: EditorView) {
      onCleanup(commandRegistry.registerCommands(editorLinkCommands(noteId, titles, follow)));
      requestTargets(view.state.doc.toString());
      createEffect(on(titles, () => redrawChips(view), { defer: true }));
      createEffect(on(() => location.hash, (hash) => {
        if (hash) requestAnimationFrame(() => jumpToFragment(view, hash));
      }));
    },
  };
}
