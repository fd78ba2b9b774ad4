/**
 * The notes workspace layout: tab groups laid out in splits. Every operation
 * is a pure function from a layout to a new one (a no-op answers the same
 * layout). Invariants kept by `normalized`: a split has two or more children
 * and none of its own direction (those merge, multiplying sizes), an empty
 * group goes unless it is the only one, and `focused` names a group.
 */
export type Direction = "horizontal" | "vertical";
export type Edge = "left" | "right" | "top" | "bottom";
export type EditorMode = "live" | "source";

export interface HistoryEntry {
  noteId: string;
  heading?: string;
}

export interface Group {
  kind: "group";
  id: string;
  tabs: string[];
  active: string | null;
  pinned: string[];
  stacked: boolean;
  history: { entries: HistoryEntry[]; index: number };
  mode?: EditorMode;
}

export interface Split {
  kind: "split";
  id: string;
  direction: Direction;
  children: LayoutNode[];
  sizes: number[];
}

export type LayoutNode = Group | Split;

export interface Layout {
  root: LayoutNode;
  focused: string;
  seq: number;
}

export interface ClosedTab {
  noteId: string;
  index: number;
}

export const MAX_GROUPS = 12;
export const MAX_HISTORY = 100;
export const MAX_CLOSED = 20;
export const MIN_SIZE = 0.08;

export const emptyGroup = (id: string): Group => ({
  kind: "group", id, tabs: [], active: null, pinned: [], stacked: false, history: { entries: [], index: -1 },
});

export const emptyLayout = (): Layout => ({ root: emptyGroup("g1"), focused: "g1", seq: 2 });

/** The groups in depth-first order. */
export function groupsOf(node: LayoutNode): Group[] {
  return node.kind === "group" ? [node] : node.children.flatMap(groupsOf);
}

export const groupById = (layout: Layout, id: string) => groupsOf(layout.root).find((group) => group.id === id);
export const focusedGroup = (layout: Layout) => groupById(layout, layout.focused) ?? groupsOf(layout.root)[0]!;

function mapGroups(node: LayoutNode, change: (group: Group) => Group): LayoutNode {
  if (node.kind === "group") return change(node);
  return { ...node, children: node.children.map((child) => mapGroups(child, change)) };
}

function withGroup(layout: Layout, id: string, change: (group: Group) => Group): Layout {
  return { ...layout, root: mapGroups(layout.root, (group) => (group.id === id ? change(group) : group)) };
}

/** Splits of one child or of a child of the same direction merge; empty groups go (unless the only one). */
export function normalized(layout: Layout): Layout {
  const clean = (node: LayoutNode): LayoutNode | null => {
    if (node.kind === "group") return node.tabs.length === 0 ? null : node;
    const children: LayoutNode[] = [];
    const sizes: number[] = [];
    node.children.forEach((child, i) => {
      const kept = clean(child);
      if (!kept) return;
      const size = node.sizes[i] ?? 1 / node.children.length;
      if (kept.kind === "split" && kept.direction === node.direction) {
        kept.children.forEach((grandchild, k) => {
          children.push(grandchild);
          sizes.push(size * (kept.sizes[k] ?? 1 / kept.children.length));
        });
      } else {
        children.push(kept);
        sizes.push(size);
      }
    });
    if (children.length === 0) return null;
    if (children.length === 1) return children[0]!;
    const total = sizes.reduce((a, b) => a + b, 0);
    return { ...node, children, sizes: sizes.map((size) => size / total) };
  };
  const groups = groupsOf(layout.root);
  let root = clean(layout.root);
  if (!root) {
    const keep = groups.find((group) => group.id === layout.focused) ?? groups[0]!;
    root = { ...keep, tabs: [], active: null, pinned: [] };
  }
  const remaining = groupsOf(root);
  const focused = remaining.some((group) => group.id === layout.focused)
    ? layout.focused
    : remaining[Math.max(0, Math.min(remaining.length - 1, groups.findIndex((group) => group.id === layout.focused)))]?.id ?? remaining[0]!.id;
  return { ...layout, root, focused };
}

export function focusGroup(layout: Layout, id: string): Layout {
  return groupById(layout, id) && layout.focused !== id ? { ...layout, focused: id } : layout;
}

export function cycleGroup(layout: Layout, step: 1 | -1): Layout {
  const groups = groupsOf(layout.root);
  const at = groups.findIndex((group) => group.id === layout.focused);
  return focusGroup(layout, groups[(at + step + groups.length) % groups.length]!.id);
}

/** Each group's history always ends on its active tab. */
function followActive(group: Group, heading?: string): Group {
  return group.active === null ? group : { ...group, history: historyPushed(group.history, { noteId: group.active, ...(heading ? { heading } : {}) }) };
}

export function historyPushed(history: Group["history"], entry: HistoryEntry): Group["history"] {
  const current = history.entries[history.index];
  if (current && current.noteId === entry.noteId) {
    if ((current.heading ?? "") === (entry.heading ?? "") || entry.heading === undefined) return history;
    const entries = [...history.entries];
    entries[history.index] = entry;
    return { entries, index: history.index };
  }
  const entries = [...history.entries.slice(0, history.index + 1), entry].slice(-MAX_HISTORY);
  return { entries, index: entries.length - 1 };
}

export function activateTab(layout: Layout, groupId: string, noteId: string): Layout {
  const group = groupById(layout, groupId);
  if (!group || !group.tabs.includes(noteId)) return layout;
  return { ...withGroup(layout, groupId, (g) => followActive({ ...g, active: noteId })), focused: groupId };
}

const clampIndex = (group: Group, index: number) => Math.max(group.pinned.length, Math.min(group.tabs.length, index));

/** Opens a note in a group: an existing tab is activated; else appended (new tab, pinned or no active tab) or put in place of the active one. */
export function openNote(layout: Layout, groupId: string, noteId: string, options: { newTab?: boolean; heading?: string; index?: number } = {}): Layout {
  const group = groupById(layout, groupId);
  if (!group) return layout;
  if (group.tabs.includes(noteId)) {
    return { ...withGroup(layout, groupId, (g) => followActive({ ...g, active: noteId }, options.heading)), focused: groupId };
  }
  return {
    ...withGroup(layout, groupId, (g) => {
      const tabs = [...g.tabs];
      const append = options.newTab || g.active === null || g.pinned.includes(g.active);
      if (append) tabs.splice(options.index === undefined ? tabs.length : clampIndex(g, options.index), 0, noteId);
      else tabs[tabs.indexOf(g.active!)] = noteId;
      return followActive({ ...g, tabs, active: noteId }, options.heading);
    }),
    focused: groupId,
  };
}

function withoutTab(group: Group, noteId: string): Group {
  const at = group.tabs.indexOf(noteId);
  if (at < 0) return group;
  const tabs = group.tabs.filter((tab) => tab !== noteId);
  const active = group.active !== noteId ? group.active : tabs[at] ?? tabs[at - 1] ?? null;
  return followActive({ ...group, tabs, active, pinned: group.pinned.filter((tab) => tab !== noteId) });
}

export function closeTab(layout: Layout, groupId: string, noteId: string): [Layout, ClosedTab[]] {
  const group = groupById(layout, groupId);
  if (!group || !group.tabs.includes(noteId)) return [layout, []];
  const closed = [{ noteId, index: group.tabs.indexOf(noteId) }];
  return [normalized(withGroup(layout, groupId, (g) => withoutTab(g, noteId))), closed];
}

export function closeOthers(layout: Layout, groupId: string, noteId: string): [Layout, ClosedTab[]] {
  const group = groupById(layout, groupId);
  if (!group || !group.tabs.includes(noteId)) return [layout, []];
  const closed = group.tabs.flatMap((tab, index) => (tab !== noteId && !group.pinned.includes(tab) ? [{ noteId: tab, index }] : []));
  const next = withGroup(layout, groupId, (g) => followActive({
    ...g, tabs: g.tabs.filter((tab) => tab === noteId || g.pinned.includes(tab)), active: noteId,
  }));
  return [{ ...next, focused: groupId }, closed.reverse()];
}

export function closeGroup(layout: Layout, groupId: string): [Layout, ClosedTab[]] {
  const group = groupById(layout, groupId);
  if (!group) return [layout, []];
  const closed = group.tabs.map((noteId, index) => ({ noteId, index })).reverse();
  return [normalized(withGroup(layout, groupId, (g) => ({ ...g, tabs: [], active: null, pinned: [] }))), closed];
}

/** Removes the notes' tabs everywhere (a group's active tab goes to its right neighbour, else left). */
export function closeNotes(layout: Layout, noteIds: ReadonlySet<string>): Layout {
  if (!groupsOf(layout.root).some((group) => group.tabs.some((tab) => noteIds.has(tab)))) return layout;
  return normalized({
    ...layout,
    root: mapGroups(layout.root, (group) => [...group.tabs].filter((tab) => noteIds.has(tab)).reduce(withoutTab, group)),
  });
}

/** Moves a tab within its group (kept inside or after the pinned run) or into another group at `index`. */
export function moveTab(layout: Layout, fromId: string, noteId: string, toId: string, index: number): Layout {
  const from = groupById(layout, fromId);
  const to = groupById(layout, toId);
  if (!from || !to || !from.tabs.includes(noteId)) return layout;
  if (fromId === toId) {
    const pinned = from.pinned.includes(noteId);
    const rest = from.tabs.filter((tab) => tab !== noteId);
    const low = pinned ? 0 : from.pinned.length;
    const high = pinned ? from.pinned.length - 1 : rest.length;
    const at = Math.max(low, Math.min(high, index));
    rest.splice(at, 0, noteId);
    const pins = pinned ? rest.slice(0, from.pinned.length) : from.pinned;
    return { ...withGroup(layout, fromId, (g) => followActive({ ...g, tabs: rest, pinned: pins, active: noteId })), focused: fromId };
  }
  let next = withGroup(layout, fromId, (g) => withoutTab(g, noteId));
  next = to.tabs.includes(noteId)
    ? withGroup(next, toId, (g) => followActive({ ...g, active: noteId }))
    : withGroup(next, toId, (g) => {
      const tabs = [...g.tabs];
      tabs.splice(clampIndex(g, index), 0, noteId);
      return followActive({ ...g, tabs, active: noteId });
    });
  return normalized({ ...next, focused: toId });
}

/** A new group with the one note beside `groupId`; refused (same layout) at 12 groups. */
export function split(layout: Layout, groupId: string, edge: Edge, noteId: string): Layout {
  if (groupsOf(layout.root).length >= MAX_GROUPS || !groupById(layout, groupId)) return layout;
  const direction: Direction = edge === "left" || edge === "right" ? "horizontal" : "vertical";
  const before = edge === "left" || edge === "top";
  const created: Group = followActive({ ...emptyGroup(`g${layout.seq}`), tabs: [noteId], active: noteId });
  let seq = layout.seq + 1;
  const place = (node: LayoutNode): LayoutNode => {
    if (node.kind === "split") {
      const at = node.children.findIndex((child) => child.kind === "group" && child.id === groupId);
      if (at >= 0 && node.direction === direction) {
        const children = [...node.children];
        const sizes = [...node.sizes];
        const half = sizes[at]! / 2;
        children.splice(before ? at : at + 1, 0, created);
        sizes.splice(at, 1, half, half);
        return { ...node, children, sizes };
      }
      return { ...node, children: node.children.map(place) };
    }
    if (node.id !== groupId) return node;
    return { kind: "split", id: `s${seq++}`, direction, children: before ? [created, node] : [node, created], sizes: [0.5, 0.5] };
  };
  const root = place(layout.root);
  return { root, focused: created.id, seq };
}

export function togglePin(layout: Layout, groupId: string, noteId: string): Layout {
  const group = groupById(layout, groupId);
  if (!group || !group.tabs.includes(noteId)) return layout;
  return withGroup(layout, groupId, (g) => {
    const pinned = g.pinned.includes(noteId) ? g.pinned.filter((tab) => tab !== noteId) : [...g.pinned, noteId];
    const rest = g.tabs.filter((tab) => !pinned.includes(tab));
    return { ...g, pinned, tabs: [...pinned, ...rest] };
  });
}

export const toggleStacked = (layout: Layout, groupId: string) => withGroup(layout, groupId, (g) => ({ ...g, stacked: !g.stacked }));
export const setMode = (layout: Layout, groupId: string, mode: EditorMode) => withGroup(layout, groupId, (g) => ({ ...g, mode }));

/** Moves the boundary after child `index` of split `splitId` by `delta`, keeping both sides at 0.08 or more. */
export function resize(layout: Layout, splitId: string, index: number, delta: number): Layout {
  const change = (node: LayoutNode): LayoutNode => {
    if (node.kind === "group") return node;
    if (node.id !== splitId) return { ...node, children: node.children.map(change) };
    const a = node.sizes[index];
    const b = node.sizes[index + 1];
    if (a === undefined || b === undefined) return node;
    const low = -(a - Math.min(a, MIN_SIZE));
    const high = b - Math.min(b, MIN_SIZE);
    const step = Math.max(low, Math.min(high, delta));
    const sizes = [...node.sizes];
    sizes[index] = a + step;
    sizes[index + 1] = b - step;
    return { ...node, sizes };
  };
  return { ...layout, root: change(layout.root) };
}

export function equalSizes(layout: Layout, splitId: string): Layout {
  const change = (node: LayoutNode): LayoutNode =>
    node.kind === "group" ? node
      : node.id === splitId ? { ...node, sizes: node.children.map(() => 1 / node.children.length) }
      : { ...node, children: node.children.map(change) };
  return { ...layout, root: change(layout.root) };
}

/** Back or forward in a group's history: the entry's note opens in place, with its heading. */
export function goHistory(layout: Layout, groupId: string, step: 1 | -1): [Layout, HistoryEntry | null] {
  const group = groupById(layout, groupId);
  const entry = group?.history.entries[group.history.index + step];
  if (!group || !entry) return [layout, null];
  const moved = withGroup(layout, groupId, (g) => ({ ...g, history: { ...g.history, index: g.history.index + step } }));
  const opened = openNote(moved, groupId, entry.noteId, entry.heading ? { heading: entry.heading } : {});
  return [opened, entry];
}

/** Removes tabs and history entries of notes that no longer exist, merging adjacent repeats. */
export function prune(layout: Layout, exists: (noteId: string) => boolean): Layout {
  const gone = new Set(groupsOf(layout.root).flatMap((group) => [...group.tabs, ...group.history.entries.map((e) => e.noteId)]).filter((id) => !exists(id)));
  if (gone.size === 0) return layout;
  const closed = closeNotes(layout, gone);
  return {
    ...closed,
    root: mapGroups(closed.root, (group) => {
      const entries: HistoryEntry[] = [];
      let index = -1;
      group.history.entries.forEach((entry, i) => {
        if (gone.has(entry.noteId)) return;
        if (entries.length > 0 && entries[entries.length - 1]!.noteId === entry.noteId) {
          if (i <= group.history.index) index = entries.length - 1;
          return;
        }
        entries.push(entry);
        if (i <= group.history.index) index = entries.length - 1;
      });
      return followActive({ ...group, history: { entries, index } });
    }),
  };
}

/** Reopening: the newest closed entry whose note exists and is not a tab of the focused group, at its old index. */
export function reopenClosed(layout: Layout, closed: readonly ClosedTab[], exists: (noteId: string) => boolean): [Layout, ClosedTab[]] {
  const group = focusedGroup(layout);
  const at = closed.findIndex((entry) => exists(entry.noteId) && !group.tabs.includes(entry.noteId));
  if (at < 0) return [layout, [...closed]];
  const entry = closed[at]!;
  const next = withGroup(layout, group.id, (g) => {
    const tabs = [...g.tabs];
    tabs.splice(clampIndex(g, entry.index), 0, entry.noteId);
    return followActive({ ...g, tabs, active: entry.noteId });
  });
  return [next, closed.slice(at + 1)];
}

/** Closed entries newest first, one per note, at most 20. */
export function recordClosed(stack: readonly ClosedTab[], entries: readonly ClosedTab[]): ClosedTab[] {
  const added = [...entries];
  const seen = new Set(added.map((entry) => entry.noteId));
  return [...added, ...stack.filter((entry) => !seen.has(entry.noteId))].slice(0, MAX_CLOSED);
}

/** A tab dropped on an edge of a group: a new split there with it, taken from its group; refused for the only tab of the group it lands on. */
export function dropOnEdge(layout: Layout, fromId: string, noteId: string, toId: string, edge: Edge): Layout {
  const from = groupById(layout, fromId);
  if (!from || !from.tabs.includes(noteId) || (fromId === toId && from.tabs.length === 1)) return layout;
  const splitUp = split(layout, toId, edge, noteId);
  if (splitUp === layout) return layout;
  return normalized({ ...withGroup(splitUp, fromId, (g) => withoutTab(g, noteId)), focused: splitUp.focused });
}
