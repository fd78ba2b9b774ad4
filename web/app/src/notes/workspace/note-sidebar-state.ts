/**
 * The note sidebar's device-wide state: whether it is open and on which tab
 * (`notes-right-pane`; a stored `properties` tab reads as `note`).
 */
import { createSignal } from "solid-js";
import { readStored, writeStored } from "../../lib/core/storage/local-storage";

export type SidebarTab = "note" | "outline" | "backlinks" | "links";
export const SIDEBAR_TABS: readonly { id: SidebarTab; label: string }[] = [
  { id: "note", label: "Note" },
  { id: "outline", label: "Outline" },
  { id: "backlinks", label: "Backlinks" },
  { id: "links", label: "Outgoing" },
];

export interface SidebarState {
  open: boolean;
  tab: SidebarTab;
}

const KEY = "notes-right-pane";
const TABS = new Set<string>(["note", "outline", "backlinks", "links"]);

export function parseSidebarState(stored: string | null): SidebarState {
  try {
    const value = JSON.parse(stored ?? "{}") as { open?: unknown; tab?: unknown };
    const tab = value.tab === "properties" ? "note" : typeof value.tab === "string" && TABS.has(value.tab) ? (value.tab as SidebarTab) : "outline";
    return { open: value.open === true, tab };
  } catch {
    return { open: false, tab: "outline" };
  }
}

/** Toggling with a tab closes the sidebar when it is open on that tab, else opens it there; without one it flips `open`. */
export function toggledSidebar(state: SidebarState, tab?: SidebarTab): SidebarState {
  if (!tab) return { ...state, open: !state.open };
  return state.open && state.tab === tab ? { ...state, open: false } : { open: true, tab };
}

const [sidebar, setSidebarSignal] = createSignal(parseSidebarState(readStored(KEY)));

export { sidebar };

export function setSidebar(next: SidebarState): void {
  setSidebarSignal(next);
  writeStored(KEY, JSON.stringify(next));
}
