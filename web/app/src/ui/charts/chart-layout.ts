import type { ValueScale } from './chart-scale';

export type PlotArea = { left: number; top: number; width: number; height: number; band: number; labelEvery: number };

/** Where the plot sits inside the canvas, the width of one column and how often x labels show. */
export function plotArea(args: {
  width: number;
  height: number;
  columns: number;
  yAxis: boolean;
  xAxis: boolean;
  widestTickLabel: number;
  widestXLabel: number;
}): PlotArea {
  const left = 8 + (args.yAxis ? args.widestTickLabel + 8 : 0);
  const top = 10;
  const width = Math.max(1, args.width - left - 8);
  const height = Math.max(1, args.height - 10 - (args.xAxis ? 24 : 4));
  const band = width / Math.max(1, args.columns);
  const labelEvery = Math.max(1, Math.ceil((args.widestXLabel + 12) / band));
  return { left, top, width, height, band, labelEvery };
}

/** The y pixel of a value. */
export function yOf(plot: PlotArea, scale: ValueScale, value: number): number {
  const span = scale.max - scale.min || 1;
  return plot.top + plot.height - ((value - scale.min) / span) * plot.height;
}

/** The bar of series `k` of `count` bar series in column `i`: its left edge and width. */
export function barSlot(plot: PlotArea, i: number, k: number, count: number): { x: number; width: number } {
  const group = Math.min(plot.band * 0.7, 56 * count);
  const width = group / count;
  const x = plot.left + plot.band * i + (plot.band - group) / 2 + width * k;
  return { x, width };
}

/** The column under a pointer at x, or -1 outside the plot. */
export function columnAt(plot: PlotArea, columns: number, x: number): number {
  if (x < plot.left || x > plot.left + plot.width) return -1;
  return Math.min(columns - 1, Math.max(0, Math.floor((x - plot.left) / plot.band)));
}

/** The tooltip's centre: the column's centre, kept 56 px from either edge. */
export function tooltipX(plot: PlotArea, column: number, width: number): number {
  const centre = plot.left + plot.band * (column + 0.5);
  return Math.min(width - 56, Math.max(56, centre));
}
