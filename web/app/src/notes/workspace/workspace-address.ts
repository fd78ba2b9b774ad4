/** The address the workspace shows: the focused group's active note, with a requested heading. */
import { focusedGroup, type Layout } from "./layout-model";

const NOTE_PATH = /^\/notes\/([0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12})$/i;

export function addressOf(layout: Layout, heading?: string | null): string {
  const active = focusedGroup(layout).active;
  if (!active) return "/notes";
  return `/notes/${active}${heading ? `#${heading}` : ""}`;
}

/** The note an address names, lower-cased, or null. */
export function noteOfAddress(pathname: string): string | null {
  return NOTE_PATH.exec(pathname)?.[1]?.toLowerCase() ?? null;
}
