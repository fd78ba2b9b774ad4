/**
 * The page's one link resolver and the titles map mentions are shown with:
 * every note of the tree snapshot as live, and the resolver's answers for ids
 * not in it. Trashing, restoring and purging make the resolver ask again.
 */
import { createMemo, createSignal, onCleanup, type Accessor } from "solid-js";
import { api } from "../../lib/core/api/client";
import { registerAccountCache } from "../note-caches/account-scoped";
import { purgeFolder, purgeNote, emptyNotesTrash } from "../trash/trash-requests";
import { restoreFolder, restoreNote, trashFolder, trashNote } from "../tree/tree-requests";
import type { NoteTree } from "../tree/tree-types";
import { createLinkResolver, type ResolvedNote } from "./link-resolver";
import type { LinkTarget, TitlesMap } from "./mention-display";

export const linkResolver = createLinkResolver(
  (ids) => api.resolveNotes({ body: { ids } }) as Promise<ResolvedNote[]>,
);

for (const write of [trashNote, restoreNote, trashFolder, restoreFolder, purgeNote, purgeFolder, emptyNotesTrash] as const) {
  (write.observe as (observer: (args: unknown[], outcome: Promise<unknown>) => void) => () => void)(
    (_args, outcome) => void outcome.then(() => linkResolver.invalidate(), () => undefined),
  );
}
registerAccountCache(() => linkResolver.invalidate());

/** The titles map, following the tree snapshot and the resolver's answers. */
export function useTitles(tree: Accessor<NoteTree | undefined>): { titles: Accessor<TitlesMap>; request: (ids: Iterable<string>) => void } {
  const [answers, setAnswers] = createSignal(0);
  onCleanup(linkResolver.subscribe(() => setAnswers((n) => n + 1)));
  const asked = new Set<string>();
  const titles = createMemo(() => {
    answers();
    const map = new Map<string, LinkTarget>();
    for (const note of tree()?.notes ?? []) {
      map.set(note.id.toLowerCase(), { state: "live", title: note.title, aliases: note.aliases, updatedAt: note.updatedAt });
    }
    for (const id of asked) {
      if (map.has(id)) continue;
      const resolved = linkResolver.get(id);
      if (resolved) map.set(id, resolved);
    }
    return map;
  });
  const request = (ids: Iterable<string>) => {
    const loaded = tree() !== undefined;
    const missing: string[] = [];
    for (const raw of ids) {
      const id = raw.toLowerCase();
      asked.add(id);
      if (loaded && !titles().has(id)) missing.push(id);
    }
    if (missing.length > 0) linkResolver.request(missing);
    setAnswers((n) => n + 1);
  };
  return { titles, request };
}
