/** A run of consecutive notes this long or longer builds only the rows in view. */
export const WINDOWED_RUN = 150;
export const DEFAULT_ROW_HEIGHT = 32;
const OVERSCAN = 20;
const FIRST_PAINT_ROWS = 60;

export const isWindowed = (count: number) => count >= WINDOWED_RUN;

/**
 * Which rows of a windowed run to build: those within the visible span
 * (`viewTop`..`viewBottom`, in pixels from the run's top) plus 20 above and
 * below; the first paint builds at most 60.
 */
export function windowRange(options: {
  count: number;
  rowHeight: number;
  viewTop: number;
  viewBottom: number;
  firstPaint: boolean;
}): { start: number; end: number } {
  const { count, rowHeight } = options;
  const first = Math.floor(Math.max(0, options.viewTop) / rowHeight);
  const last = Math.ceil(Math.max(0, options.viewBottom) / rowHeight);
  const start = Math.max(0, Math.min(count, first - OVERSCAN));
  let end = Math.max(start, Math.min(count, last + OVERSCAN));
  if (options.firstPaint) end = Math.min(end, start + FIRST_PAINT_ROWS);
  return { start, end };
}
