/**
 * The layout between visits: `notes-layout` (`v` 2, `root`, `focused`, `seq`)
 * and `notes-open-tabs` (the focused group's tabs first, then the others'),
 * read back with every field checked; a layout past the limits is dropped
 * and the open-tabs list becomes one group instead.
 */
import { emptyGroup, emptyLayout, type Group, groupsOf, historyPushed, type Layout, type LayoutNode, MAX_GROUPS, MAX_HISTORY, normalized } from "./layout-model";

const MAX_DEPTH = 8;
const MAX_TABS = 200;
const validId = (id: unknown): id is string => typeof id === "string" && id.length >= 1 && id.length <= 64;

class Unusable extends Error {}

function readGroup(value: Record<string, unknown>): Group {
  const tabs = [...new Set((Array.isArray(value.tabs) ? value.tabs : []).filter((tab): tab is string => typeof tab === "string" && tab !== ""))];
  const pinned = (Array.isArray(value.pinned) ? value.pinned : []).filter((tab): tab is string => tabs.includes(tab as string));
  const active = typeof value.active === "string" && tabs.includes(value.active) ? value.active : tabs[0] ?? null;
  const history = (value.history ?? {}) as { entries?: unknown; index?: unknown };
  const entries = (Array.isArray(history.entries) ? history.entries : [])
    .filter((entry): entry is { noteId: string; heading?: unknown } => typeof entry?.noteId === "string" && entry.noteId !== "")
    .map((entry) => ({ noteId: entry.noteId, ...(typeof entry.heading === "string" ? { heading: entry.heading } : {}) }))
    .slice(-MAX_HISTORY);
  const index = typeof history.index === "number" && Number.isInteger(history.index) ? Math.max(-1, Math.min(entries.length - 1, history.index)) : entries.length - 1;
  const mode = value.mode === "source" ? "source" : ["live", "edit", "view"].includes(value.mode as string) ? "live" : undefined;
  const ordered = [...pinned, ...tabs.filter((tab) => !pinned.includes(tab))];
  const group: Group = { ...emptyGroup(value.id as string), tabs: ordered, pinned, active, stacked: value.stacked === true, history: { entries, index } };
  if (mode) group.mode = mode;
  return active ? { ...group, history: historyPushed(group.history, { noteId: active }) } : group;
}

function readNode(value: unknown, depth: number, ids: Set<string>): LayoutNode | null {
  if (depth > MAX_DEPTH) throw new Unusable();
  if (typeof value !== "object" || value === null) return null;
  const node = value as Record<string, unknown>;
  if (!validId(node.id) || ids.has(node.id)) return null;
  ids.add(node.id);
  if (node.kind === "group") return readGroup(node);
  if (node.kind !== "split" || (node.direction !== "horizontal" && node.direction !== "vertical") || !Array.isArray(node.children)) return null;
  const children: LayoutNode[] = [];
  const sizes: number[] = [];
  node.children.forEach((child, i) => {
    const read = readNode(child, depth + 1, ids);
    if (!read) return;
    children.push(read);
    sizes.push(Array.isArray(node.sizes) ? (node.sizes[i] as number) : NaN);
  });
  if (children.length < 2) return children[0] ?? null;
  const valid = sizes.every((size) => typeof size === "number" && Number.isFinite(size) && size > 0);
  return { kind: "split", id: node.id, direction: node.direction, children, sizes: valid ? sizes : children.map(() => 1 / children.length) };
}

const idNumber = (id: string) => Number(/^[gs](\d+)$/.exec(id)?.[1] ?? 0);

function readLayout(stored: string): Layout | null {
  try {
    const value = JSON.parse(stored) as { v?: unknown; root?: unknown; focused?: unknown; seq?: unknown };
    if (value.v !== 2) return null;
    const ids = new Set<string>();
    const root = readNode(value.root, 1, ids);
    if (!root) return null;
    const groups = groupsOf(root);
    if (groups.length > MAX_GROUPS || groups.reduce((total, group) => total + group.tabs.length, 0) > MAX_TABS) return null;
    const highest = Math.max(0, ...[...ids].map(idNumber));
    const focused = typeof value.focused === "string" && groups.some((group) => group.id === value.focused) ? value.focused : groups[0]!.id;
    const seq = Math.max(typeof value.seq === "number" && Number.isInteger(value.seq) ? value.seq : 0, highest + 1);
    return normalized({ root, focused, seq });
  } catch {
    return null;
  }
}

/** The stored workspace, else one group of the stored open tabs, else one empty group. */
export function restoreLayout(layout: string | null, openTabs: string | null): Layout {
  const read = layout === null ? null : readLayout(layout);
  if (read) return read;
  try {
    const tabs = JSON.parse(openTabs ?? "[]") as unknown;
    const list = Array.isArray(tabs) ? [...new Set(tabs.filter((tab): tab is string => typeof tab === "string" && tab !== ""))].slice(0, MAX_TABS) : [];
    if (list.length > 0) {
      const group = { ...emptyGroup("g1"), tabs: list, active: list[0]! };
      return { root: { ...group, history: historyPushed(group.history, { noteId: list[0]! }) }, focused: "g1", seq: 2 };
    }
  } catch {
    // fall through to an empty workspace
  }
  return emptyLayout();
}

export function storedLayout(layout: Layout): string {
  return JSON.stringify({ v: 2, root: layout.root, focused: layout.focused, seq: layout.seq });
}

/** The focused group's tabs first, then the other groups', without repeats. */
export function storedOpenTabs(layout: Layout): string {
  const groups = groupsOf(layout.root);
  const focused = groups.find((group) => group.id === layout.focused);
  return JSON.stringify([...new Set([...(focused?.tabs ?? []), ...groups.flatMap((group) => group.tabs)])]);
}
