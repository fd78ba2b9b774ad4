/** Where a drag over the workspace lands: a group body's edge or centre, or an index in a tab bar. */
import type { Edge } from "./layout-model";

export const EDGE_ZONE = 0.22;

/** The nearest edge by fraction of the rectangle (ties: left, right, top, bottom) when within 0.22, else the centre. */
export function dropZone(x: number, y: number, rect: { left: number; top: number; width: number; height: number }): Edge | "center" {
  const fx = (x - rect.left) / rect.width;
  const fy = (y - rect.top) / rect.height;
  const distances: [Edge, number][] = [["left", fx], ["right", 1 - fx], ["top", fy], ["bottom", 1 - fy]];
  let best: [Edge, number] = distances[0]!;
  for (const candidate of distances) if (candidate[1] < best[1]) best = candidate;
  return best[1] <= EDGE_ZONE ? best[0] : "center";
}

/** The number of tabs whose centre lies left of the pointer. */
export function insertionIndex(x: number, tabCentres: readonly number[]): number {
  return tabCentres.filter((centre) => centre < x).length;
}
