/** The "Backlinks" and "Outgoing" views of the note sidebar. */
import { A, createAsync, useNavigate } from "@solidjs/router";
import { createEffect, createSignal, For, Show } from "solid-js";
import { errorText } from "../../lib/core/api/error-text";
import { Button } from "../../ui/page/Button";
import type { NoteTree } from "../tree/tree-types";
import { linkPlainMention, noteBacklinks, noteLinks } from "./link-requests";
import type { TitlesMap } from "./mention-display";
import { findMentions, noteLinkAddress } from "./mentions";
import { SnippetText } from "./SnippetText";

const title = (text: string) => text || "Untitled";

/** Plain clicks and Ctrl or Cmd clicks open in the page; Shift or Alt alone are the browser's. */
function openInPage(event: MouseEvent, go: () => void) {
  if (event.button !== 0 || event.shiftKey || event.altKey) return;
  event.preventDefault();
  go();
}

export function BacklinksView(props: {
  noteId: string;
  tree: NoteTree | undefined;
  titles: TitlesMap;
  request: (ids: Iterable<string>) => void;
  readOnly?: boolean;
}) {
  const navigate = useNavigate();
  const backlinks = createAsync(() => noteBacklinks(props.noteId));
  const [linking, setLinking] = createSignal<string | null>(null);
  const [problem, setProblem] = createSignal<string | null>(null);
  createEffect(() => {
    const answer = backlinks();
    if (answer) props.request([...answer.linked, ...answer.unlinked].flatMap((row) => findMentions(row.snippet).map((m) => m.target)));
  });
  const target = () => props.tree?.notes.find((note) => note.id === props.noteId);
  const link = async (sourceId: string) => {
    const note = target();
    if (!note) return;
    setLinking(sourceId);
    setProblem(null);
    try {
      if (!(await linkPlainMention(sourceId, { id: note.id, title: note.title, aliases: note.aliases }))) {
        setProblem("That mention is gone; the list was refreshed.");
      }
    } catch (error) {
      setProblem(`Could not link: ${errorText(error)}`);
    } finally {
      setLinking(null);
    }
  };
  return (
    <Show when={backlinks()} fallback={<p class="note-sidebar-empty">Loading…</p>}>
      {(answer) => (
        <div class="note-link-view">
          <h3>Linked references ({answer().linked.length})</h3>
          <Show when={answer().linked.length > 0} fallback={<p class="note-sidebar-empty">No notes link here yet.</p>}>
            <ul class="note-link-rows">
              <For each={answer().linked}>
                {(row) => (
                  <li>
                    <A href={`/notes/${row.noteId}`} onClick={(event) => openInPage(event, () => navigate(`/notes/${row.noteId}`))}>{title(row.title)}</A>
                    <Show when={row.count > 1}><span class="note-link-count"> ×{row.count}</span></Show>
                    <SnippetText snippet={row.snippet} titles={props.titles} />
                  </li>
                )}
              </For>
            </ul>
          </Show>
          <Show when={answer().unlinked.length > 0}>
            <h3>Unlinked references ({answer().unlinked.length})</h3>
            <ul class="note-link-rows">
              <For each={answer().unlinked}>
                {(row) => (
                  <li>
                    <A href={`/notes/${row.noteId}`} onClick={(event) => openInPage(event, () => navigate(`/notes/${row.noteId}`))}>{title(row.title)}</A>
                    <SnippetText snippet={row.snippet} titles={props.titles} />
                    <Show when={!props.readOnly}>
                      <Button size="sm" disabled={linking() !== null} onClick={() => void link(row.noteId)}>
                        {linking() === row.noteId ? "Linking…" : "Link"}
                      </Button>
                    </Show>
                  </li>
                )}
              </For>
            </ul>
          </Show>
          <Show when={problem()}><p class="note-sidebar-problem" role="alert">{problem()}</p></Show>
        </div>
      )}
    </Show>
  );
}

export function OutgoingView(props: { noteId: string }) {
  const navigate = useNavigate();
  const links = createAsync(() => noteLinks(props.noteId));
  return (
    <Show when={links()} fallback={<p class="note-sidebar-empty">Loading…</p>}>
      {(rows) => (
        <div class="note-link-view">
          <h3>Outgoing links ({rows().length})</h3>
          <Show when={rows().length > 0} fallback={<p class="note-sidebar-empty">This note links to no other notes.</p>}>
            <ul class="note-link-rows">
              <For each={rows()}>
                {(row) => {
                  const text = () => (row.missing ? "Unknown note" : title(row.title)) +
                    (row.blockId ? ` › ^${row.blockId}` : row.heading ? ` › ${row.heading}` : "");
                  const href = () => row.trashed ? "/notes/trash" : noteLinkAddress(row.noteId, { heading: row.heading, blockId: row.blockId });
                  return (
                    <li>
                      <Show when={!row.missing} fallback={<span class="note-link-missing" title={`This note no longer exists (${row.noteId.slice(0, 8)})`}>{text()}</span>}>
                        <A href={href()} onClick={(event) => openInPage(event, () => navigate(href()))} title={row.trashed ? "This note is in the trash" : undefined}>{text()}</A>
                      </Show>
                      <Show when={row.alias}>{(alias) => <span> as “{alias()}”</span>}</Show>
                    </li>
                  );
                }}
              </For>
            </ul>
          </Show>
        </div>
      )}
    </Show>
  );
}
