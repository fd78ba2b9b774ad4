export const MIN_TREE_WIDTH = 200;
export const MAX_TREE_WIDTH = 480;
export const DEFAULT_TREE_WIDTH = 260;
export const TREE_WIDTH_STEP = 16;

/** The saved width of the notes list, clamped to 200..480 pixels; 260 when unset. */
export function clampTreeWidth(width: unknown): number {
  if (typeof width !== 'number' || !Number.isFinite(width)) return DEFAULT_TREE_WIDTH;
  return Math.round(Math.min(MAX_TREE_WIDTH, Math.max(MIN_TREE_WIDTH, width)));
}
