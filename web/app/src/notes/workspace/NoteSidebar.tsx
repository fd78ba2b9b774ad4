/** The note sidebar beside the open note: its outline, backlinks and outgoing links. */
import { createAsync, useNavigate } from "@solidjs/router";
import X from "lucide-solid/icons/x";
import { Button } from "../../ui/page/Button";
import { ErrorBoundary, For, Match, Show, Switch } from "solid-js";
import { errorText } from "../../lib/core/api/error-text";
import { noteRead } from "../editor/note-read";
import { useTitles } from "../links/link-targets";
import { BacklinksView, OutgoingView } from "../links/LinkViews";
import { findHeadings, type Heading } from "../links/mentions";
import { noteTree } from "../tree/tree-requests";
import { NoteForm } from "./NoteForm";
import { setSidebar, SIDEBAR_TABS, sidebar } from "./note-sidebar-state";

interface OutlineNode {
  heading: Heading;
  children: OutlineNode[];
}

/** Each heading nests under the nearest earlier heading of a lower level. */
export function outlineOf(headings: readonly Heading[]): OutlineNode[] {
  const roots: OutlineNode[] = [];
  const open: OutlineNode[] = [];
  for (const heading of headings) {
    while (open.length > 0 && open[open.length - 1]!.heading.level >= heading.level) open.pop();
    const node = { heading, children: [] };
    (open.length > 0 ? open[open.length - 1]!.children : roots).push(node);
    open.push(node);
  }
  return roots;
}

function Outline(props: { noteId: string }) {
  const navigate = useNavigate();
  const note = createAsync(() => noteRead(props.noteId));
  const tree = () => outlineOf(findHeadings(note()?.body ?? ""));
  const Nodes = (nodes: { list: OutlineNode[] }) => (
    <ul class="note-outline">
      <For each={nodes.list}>
        {(node) => (
          <li>
            <a href={`#${node.heading.slug}`} onClick={(event) => { event.preventDefault(); navigate(`/notes/${props.noteId}#${node.heading.slug}`); }}>
              {node.heading.text}
            </a>
            <Show when={node.children.length > 0}><Nodes list={node.children} /></Show>
          </li>
        )}
      </For>
    </ul>
  );
  return (
    <Show when={note()} fallback={<p class="note-sidebar-empty">Loading…</p>}>
      <Show when={tree().length > 0} fallback={<p class="note-sidebar-empty">No headings yet. Start a line with # to add one.</p>}>
        <Nodes list={tree()} />
      </Show>
    </Show>
  );
}

export function NoteSidebar(props: { noteId: string }) {
  const tree = createAsync(() => noteTree());
  const { titles, request } = useTitles(tree);
  return (
    <aside class="note-sidebar" aria-label="Note sidebar">
      <div class="note-sidebar-header">
      <div class="note-sidebar-tabs" role="tablist">
        <For each={SIDEBAR_TABS}>
          {(tab) => (
            <button
              type="button"
              role="tab"
              class="note-sidebar-tab"
              aria-selected={sidebar().tab === tab.id}
              onClick={() => setSidebar({ open: true, tab: tab.id })}
            >
              {tab.label}
            </button>
          )}
        </For>
      </div>
        <Button variant="ghost" size="icon-sm" class="note-sidebar-close" label="Hide note sidebar" onClick={() => setSidebar({ ...sidebar(), open: false })}>
          <X size={14} aria-hidden="true" />
        </Button>
      </div>
      <div class="note-sidebar-body" role="tabpanel">
        <ErrorBoundary fallback={(error) => <p class="note-sidebar-empty">{errorText(error)}</p>}>
        <Switch>
          <Match when={sidebar().tab === "backlinks"}>
            <BacklinksView noteId={props.noteId} tree={tree()} titles={titles()} request={request} />
          </Match>
          <Match when={sidebar().tab === "links"}>
            <OutgoingView noteId={props.noteId} />
          </Match>
          <Match when={sidebar().tab === "note"}>
            <NoteForm noteId={props.noteId} />
          </Match>
          <Match when={true}>
            <Outline noteId={props.noteId} />
          </Match>
        </Switch>
        </ErrorBoundary>
      </div>
    </aside>
  );
}
