import { barSlot, type PlotArea, plotArea, yOf } from './chart-layout';
import { columnGrowth, gridProgress, referenceOpacity, tickOpacity } from './chart-motion';
import { chartValues, valueScale, type ValueScale } from './chart-scale';
import type { ChartData, ChartOptions } from './chart-types';
import { type ChartColours, toneColour } from './theme-colours';

export const CHART_FONT = '11px system-ui, -apple-system, "Segoe UI", sans-serif';

export type ChartFrame = {
  /** CSS pixels. */
  width: number;
  height: number;
  /** Animation time fraction, 1 for the end state. */
  t: number;
  hovered: number;
};

export type ChartGeometry = { plot: PlotArea; scale: ValueScale };

export function defaultFormatY(value: number): string {
  return value.toLocaleString('en-US', { maximumFractionDigits: 2 });
}

/** The plot and value scale the chart draws with, for drawing and for pointer hits. */
export function chartGeometry(
  ctx: CanvasRenderingContext2D,
  data: ChartData,
  options: ChartOptions,
  width: number,
  height: number,
): ChartGeometry {
  const scale = valueScale(chartValues(data), options);
  const format = options.formatY ?? defaultFormatY;
  ctx.font = CHART_FONT;
  const widestTickLabel = Math.max(0, ...scale.ticks.map((tick) => ctx.measureText(format(tick)).width));
  const widestXLabel = Math.max(0, ...data.labels.map((label) => ctx.measureText(label).width));
  const plot = plotArea({
    width,
    height,
    columns: data.labels.length,
    yAxis: options.yAxis !== false,
    xAxis: options.xAxis !== false,
    widestTickLabel,
    widestXLabel,
  });
  return { plot, scale };
}

function withAlpha(ctx: CanvasRenderingContext2D, alpha: number, draw: () => void) {
  const before = ctx.globalAlpha;
  ctx.globalAlpha = before * alpha;
  draw();
  ctx.globalAlpha = before;
}

function roundedBar(ctx: CanvasRenderingContext2D, x: number, y0: number, y1: number, width: number) {
  const top = Math.min(y0, y1);
  const height = Math.abs(y1 - y0);
  const radius = Math.min(2, width / 2, height);
  const up = y1 < y0; // rounded on the end away from zero
  ctx.beginPath();
  if (up) ctx.roundRect(x, top, width, height, [radius, radius, 0, 0]);
  else ctx.roundRect(x, top, width, height, [0, 0, radius, radius]);
  ctx.fill();
}

/** Draws one frame of the chart on a context already scaled to CSS pixels. */
export function drawChart(
  ctx: CanvasRenderingContext2D,
  data: ChartData,
  options: ChartOptions,
  colours: ChartColours,
  frame: ChartFrame,
  geometry: ChartGeometry = chartGeometry(ctx, data, options, frame.width, frame.height),
): void {
  const { plot, scale } = geometry;
  const { t } = frame;
  const format = options.formatY ?? defaultFormatY;
  const columns = data.labels.length;
  ctx.clearRect(0, 0, frame.width, frame.height);
  ctx.font = CHART_FONT;
  ctx.textBaseline = 'middle';

  if (frame.hovered >= 0 && frame.hovered < columns) {
    withAlpha(ctx, 0.06, () => {
      ctx.fillStyle = colours.ink;
      ctx.fillRect(plot.left + plot.band * frame.hovered, plot.top, plot.band, plot.height);
    });
  }

  const gridReach = gridProgress(t);
  scale.ticks.forEach((tick, i) => {
    if (tick < scale.min - 1e-9 || tick > scale.max + 1e-9) return;
    const y = Math.round(yOf(plot, scale, tick)) + 0.5;
    if (options.grid !== false) {
      ctx.strokeStyle = colours.hairline;
      ctx.lineWidth = 1;
      ctx.beginPath();
      ctx.moveTo(plot.left, y);
      ctx.lineTo(plot.left + plot.width * gridReach, y);
      ctx.stroke();
    }
    if (options.yAxis !== false) {
      withAlpha(ctx, tickOpacity(i, scale.ticks.length, t), () => {
        ctx.fillStyle = colours.inkMuted;
        ctx.textAlign = 'right';
        ctx.fillText(format(tick), plot.left - 8, y);
      });
    }
  });

  if (options.xAxis !== false) {
    ctx.fillStyle = colours.inkMuted;
    ctx.textAlign = 'center';
    ctx.textBaseline = 'top';
    for (let i = 0; i < columns; i += plot.labelEvery) {
      ctx.fillText(data.labels[i] ?? '', plot.left + plot.band * (i + 0.5), plot.top + plot.height + 8);
    }
    ctx.textBaseline = 'middle';
  }

  const zero = Math.min(scale.max, Math.max(scale.min, 0));
  const zeroY = yOf(plot, scale, zero);
  const bars = data.series.filter((series) => series.kind === 'bar');
  bars.forEach((series, k) => {
    ctx.fillStyle = toneColour(colours, series.tone);
    series.values.forEach((value, i) => {
      if (value === null || !Number.isFinite(value)) return;
      const grown = zero + (value - zero) * columnGrowth(i, columns, t);
      const { x, width } = barSlot(plot, i, k, bars.length);
      const alpha = series.faint?.[i] ? 0.25 : 1;
      withAlpha(ctx, alpha, () => roundedBar(ctx, x, zeroY, yOf(plot, scale, grown), width));
    });
  });

  for (const series of data.series) {
    if (series.kind !== 'line') continue;
    const colour = toneColour(colours, series.tone);
    ctx.strokeStyle = colour;
    ctx.fillStyle = colour;
    ctx.lineWidth = 2;
    ctx.lineJoin = 'round';
    ctx.lineCap = 'round';
    const point = (i: number, value: number) => {
      const grown = zero + (value - zero) * columnGrowth(i, columns, t);
      return [plot.left + plot.band * (i + 0.5), yOf(plot, scale, grown)] as const;
    };
    ctx.beginPath();
    let drawing = false;
    series.values.forEach((value, i) => {
      if (value === null || !Number.isFinite(value)) {
        drawing = false;
        return;
      }
      const [x, y] = point(i, value);
      if (drawing) ctx.lineTo(x, y);
      else ctx.moveTo(x, y);
      drawing = true;
    });
    ctx.stroke();
    series.values.forEach((value, i) => {
      if (value === null || !Number.isFinite(value)) return;
      const radius = i === frame.hovered ? 4.5 : plot.band >= 12 ? 2.5 : 0;
      if (radius === 0) return;
      const [x, y] = point(i, value);
      ctx.beginPath();
      ctx.arc(x, y, radius, 0, Math.PI * 2);
      ctx.fill();
    });
  }

  if (options.yAxis !== false || options.xAxis !== false) {
    ctx.strokeStyle = colours.mid;
    ctx.lineWidth = 1;
    ctx.beginPath();
    if (options.yAxis !== false) {
      ctx.moveTo(plot.left + 0.5, plot.top);
      ctx.lineTo(plot.left + 0.5, plot.top + plot.height);
    }
    if (options.xAxis !== false) {
      const y = Math.round(plot.top + plot.height) + 0.5;
      ctx.moveTo(plot.left, y);
      ctx.lineTo(plot.left + plot.width, y);
    }
    ctx.stroke();
  }

  const refAlpha = referenceOpacity(t);
  for (const line of data.refLines ?? []) {
    const y = Math.round(yOf(plot, scale, line.value)) + 0.5;
    withAlpha(ctx, refAlpha, () => {
      ctx.strokeStyle = colours.ink;
      ctx.setLineDash([4, 4]);
      ctx.beginPath();
      ctx.moveTo(plot.left, y);
      ctx.lineTo(plot.left + plot.width, y);
      ctx.stroke();
      ctx.setLineDash([]);
      const textWidth = ctx.measureText(line.label).width;
      const right = plot.left + plot.width;
      ctx.fillStyle = colours.surface;
      ctx.fillRect(right - textWidth - 8, y - 16, textWidth + 8, 14);
      ctx.fillStyle = colours.ink;
      ctx.textAlign = 'right';
      ctx.fillText(line.label, right - 4, y - 9);
    });
  }
}

/** The text of one column for the tooltip and the screen-reader list. */
export function columnLines(data: ChartData, options: ChartOptions, column: number): string[] {
  if (options.tooltip) return [options.tooltip(column)];
  const format = options.formatY ?? defaultFormatY;
  const lines = [data.labels[column] ?? ''];
  for (const series of data.series) {
    const value = series.values[column];
    if (value !== null && value !== undefined && Number.isFinite(value)) lines.push(`${series.name}: ${format(value)}`);
  }
  return lines;
}

/** The highest value drawn in a column (for the tooltip's height), or null. */
export function columnTop(data: ChartData, column: number): number | null {
  let top: number | null = null;
  for (const series of data.series) {
    const value = series.values[column];
    if (value !== null && value !== undefined && Number.isFinite(value)) top = top === null ? value : Math.max(top, value);
  }
  return top;
}
