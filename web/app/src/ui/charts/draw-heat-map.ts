import { cellDelay, type HeatLevel, type HeatMapCell, type MonthLabel, weekdayLabel } from './heat-map-calendar';
import { mixColours } from './colour-mix';
import type { ChartColours } from './theme-colours';
import type { Motion } from './chart-types';

export const HEAT_FONT = '10px system-ui, -apple-system, "Segoe UI", sans-serif';
export const CELL_GAP = 2;
export const MONTH_ROW = 14;
export const WEEKDAY_COLUMN = 28;
const FADE_MS = 220;

export type HeatMapGeometry = { left: number; top: number; cellWidth: number; cellHeight: number; width: number; height: number };

export function heatMapGeometry(width: number, weeks: number, showWeekdays: boolean, cellHeight?: number): HeatMapGeometry {
  const left = showWeekdays ? WEEKDAY_COLUMN : 0;
  const cellWidth = Math.max(4, Math.floor((width - left) / weeks) - CELL_GAP);
  const height = cellHeight ?? cellWidth;
  return { left, top: MONTH_ROW, cellWidth, cellHeight: height, width, height: MONTH_ROW + 7 * (height + CELL_GAP) };
}

export function cellOrigin(geometry: HeatMapGeometry, cell: HeatMapCell): { x: number; y: number } {
  return {
    x: geometry.left + cell.column * (geometry.cellWidth + CELL_GAP),
    y: geometry.top + cell.row * (geometry.cellHeight + CELL_GAP),
  };
}

/** The fill of each level (level −1 is an outline, drawn apart). */
export function levelColours(colours: ChartColours): Record<0 | 1 | 2 | 3 | 4, string> {
  return {
    0: colours.hairline,
    1: mixColours(colours.accent, colours.hairline, 0.25),
    2: mixColours(colours.accent, colours.hairline, 0.5),
    3: mixColours(colours.accent, colours.hairline, 0.75),
    4: colours.accent,
  };
}

/** Draws the month labels, weekday labels and cells at `elapsed` ms into the entrance. */
export function drawHeatMap(
  ctx: CanvasRenderingContext2D,
  args: {
    geometry: HeatMapGeometry;
    cells: HeatMapCell[];
    levels: Map<string, HeatLevel>;
    months: MonthLabel[];
    weekStartDay: number;
    showWeekdays: boolean;
    colours: ChartColours;
    motion: Motion;
    elapsed: number;
    selected: number;
  },
): void {
  const { geometry, colours } = args;
  const fills = levelColours(colours);
  ctx.clearRect(0, 0, geometry.width, geometry.height);
  ctx.font = HEAT_FONT;
  ctx.fillStyle = colours.inkMuted;
  ctx.textBaseline = 'top';
  ctx.textAlign = 'left';
  for (const month of args.months) ctx.fillText(month.text, geometry.left + month.column * (geometry.cellWidth + CELL_GAP), 0);
  if (args.showWeekdays) {
    ctx.textBaseline = 'middle';
    for (let row = 0; row < 7; row += 1) {
      const text = weekdayLabel(row, args.weekStartDay);
      if (text) ctx.fillText(text, 0, geometry.top + row * (geometry.cellHeight + CELL_GAP) + geometry.cellHeight / 2);
    }
  }
  const radius = Math.min(2, geometry.cellWidth / 4);
  args.cells.forEach((cell, index) => {
    if (cell.future) return;
    const delay = cellDelay(args.motion, cell.column, cell.row);
    const opacity = args.motion === 'none' ? 1 : Math.min(1, Math.max(0, (args.elapsed - delay) / FADE_MS));
    if (opacity <= 0) return;
    const { x, y } = cellOrigin(geometry, cell);
    const level = args.levels.get(cell.iso) ?? 0;
    ctx.globalAlpha = opacity;
    ctx.beginPath();
    ctx.roundRect(x, y, geometry.cellWidth, geometry.cellHeight, radius);
    if (level === -1) {
      ctx.fillStyle = fills[0];
      ctx.fill();
      ctx.globalAlpha = opacity * 0.4;
      ctx.strokeStyle = colours.accent;
      ctx.lineWidth = 1;
      ctx.beginPath();
      ctx.roundRect(x + 0.5, y + 0.5, geometry.cellWidth - 1, geometry.cellHeight - 1, radius);
      ctx.stroke();
    } else {
      ctx.fillStyle = fills[level];
      ctx.fill();
    }
    if (index === args.selected) {
      ctx.globalAlpha = 1;
      ctx.strokeStyle = colours.ink;
      ctx.lineWidth = 1.5;
      ctx.beginPath();
      ctx.roundRect(x - 1, y - 1, geometry.cellWidth + 2, geometry.cellHeight + 2, radius + 1);
      ctx.stroke();
    }
  });
  ctx.globalAlpha = 1;
}

/** How long the entrance lasts for these cells. */
export function heatMapEntranceMs(motion: Motion, weeks: number): number {
  if (motion === 'none') return 0;
  return cellDelay(motion, weeks - 1, 3) + FADE_MS;
}
