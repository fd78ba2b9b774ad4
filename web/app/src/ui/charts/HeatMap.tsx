import { createEffect, createMemo, createSignal, For, on, onCleanup, onMount, Show } from 'solid-js';
import { prefersReducedMotion } from './chart-motion';
import type { Motion } from './chart-types';
import { cellOrigin, drawHeatMap, heatMapEntranceMs, heatMapGeometry, levelColours } from './draw-heat-map';
import {
  type HeatLog,
  heatLevels,
  heatMapCells,
  lastSelectableCell,
  monthLabels,
  moveSelection,
} from './heat-map-calendar';
import { readChartColours } from './theme-colours';
import './charts.css';

/** How a heat map's values read: yes/no units show "Yes" and "No". */
export type HeatMapUnit = { yesNo?: boolean; format?: (value: number) => string };

const WIDE = 640;

export type HeatMapProps = {
  name: string;
  unit?: HeatMapUnit;
  logs: HeatLog[];
  /** The last day, normally today in the account's time zone. */
  end: Temporal.PlainDate;
  weeks?: number;
  weekStartDay?: number;
  fixedRange?: { min: number; max: number };
  cellHeight?: number;
  weekdayLabels?: boolean;
  legend?: boolean;
  motion?: Motion;
};

function valueText(value: number | boolean | undefined, unit: HeatMapUnit | undefined): string {
  if (value === undefined) return 'no entry';
  if (typeof value === 'boolean') return value ? 'Yes' : 'No';
  return unit?.format ? unit.format(value) : value.toLocaleString('en-US', { maximumFractionDigits: 2 });
}

/**
 * A calendar heat map of up to 53 weeks of day values on a canvas. The grid is
 * one focusable group: arrow keys move a week (left, right) or a day (up,
 * down) and the chosen day is announced; hovering shows the same text.
 */
export function HeatMap(props: HeatMapProps) {
  let host!: HTMLDivElement;
  let canvas!: HTMLCanvasElement;
  const [width, setWidth] = createSignal(0);
  const [selected, setSelected] = createSignal(-1);
  const [hovered, setHovered] = createSignal(-1);
  const weeks = () => props.weeks ?? 53;
  const weekStartDay = () => props.weekStartDay ?? 7;
  const cells = createMemo(() => heatMapCells(props.end, weeks(), weekStartDay()));
  const levels = createMemo(() => heatLevels(props.logs, props.fixedRange));
  const values = createMemo(() => new Map(props.logs.map((log) => [log.date, log.value])));
  const months = createMemo(() => monthLabels(cells(), weeks()));
  const showWeekdays = () => props.weekdayLabels === true || width() >= WIDE;
  const geometry = createMemo(() => heatMapGeometry(width(), weeks(), showWeekdays(), props.cellHeight));
  const motion = (): Motion => (prefersReducedMotion() ? 'none' : props.motion ?? 'full');
  const [themeChanges, setThemeChanges] = createSignal(0);
  let entranceStart = -1;
  let frame = 0;

  const paint = (elapsed: number) => {
    const ctx = canvas.getContext('2d');
    const g = geometry();
    if (!ctx || g.width <= 0) return;
    const ratio = window.devicePixelRatio || 1;
    if (canvas.width !== Math.round(g.width * ratio) || canvas.height !== Math.round(g.height * ratio)) {
      canvas.width = Math.round(g.width * ratio);
      canvas.height = Math.round(g.height * ratio);
    }
    ctx.setTransform(ratio, 0, 0, ratio, 0, 0);
    const focus = selected() >= 0 ? selected() : hovered();
    drawHeatMap(ctx, {
      geometry: g, cells: cells(), levels: levels(), months: months(), weekStartDay: weekStartDay(),
      showWeekdays: showWeekdays(), colours: readChartColours(host), motion: motion(), elapsed, selected: focus,
    });
  };

  const entrance = () => {
    const duration = heatMapEntranceMs(motion(), weeks());
    if (duration === 0) return paint(Number.POSITIVE_INFINITY);
    entranceStart = performance.now();
    const step = (now: number) => {
      const elapsed = now - entranceStart;
      paint(elapsed);
      if (elapsed < duration) frame = requestAnimationFrame(step);
      else entranceStart = -2;
    };
    frame = requestAnimationFrame(step);
  };

  createEffect(
    on([geometry, levels, cells, selected, hovered], () => {
      if (width() <= 0) return;
      if (entranceStart === -1) entrance();
      else if (entranceStart === -2) paint(Number.POSITIVE_INFINITY);
    }),
  );

  onMount(() => {
    setWidth(host.clientWidth);
    const resize = new ResizeObserver(() => host.clientWidth !== width() && setWidth(host.clientWidth));
    resize.observe(host);
    const theme = new MutationObserver(() => {
      setThemeChanges((n) => n + 1);
      if (entranceStart === -2) paint(Number.POSITIVE_INFINITY);
    });
    theme.observe(document.documentElement, { attributes: true, attributeFilter: ['class'] });
    onCleanup(() => {
      resize.disconnect();
      theme.disconnect();
      cancelAnimationFrame(frame);
    });
  });

  const cellLabel = (index: number) => {
    const cell = cells()[index];
    if (!cell) return '';
    return `${cell.iso}: ${valueText(values().get(cell.iso), props.unit)}`;
  };
  const weekdayShort = (index: number) => cells()[index]?.date.toLocaleString('en-US', { weekday: 'short' }) ?? '';

  const cellAt = (event: PointerEvent) => {
    const box = canvas.getBoundingClientRect();
    const x = event.clientX - box.left;
    const y = event.clientY - box.top;
    const g = geometry();
    const column = Math.floor((x - g.left) / (g.cellWidth + 2));
    const row = Math.floor((y - g.top) / (g.cellHeight + 2));
    if (column < 0 || column >= weeks() || row < 0 || row > 6) return -1;
    const index = column * 7 + row;
    return cells()[index]?.future ? -1 : index;
  };

  const onKeyDown = (event: KeyboardEvent) => {
    if (!event.key.startsWith('Arrow')) return;
    event.preventDefault();
    setSelected((index) => moveSelection(index < 0 ? lastSelectableCell(cells()) : index, event.key, lastSelectableCell(cells())));
  };

  const shown = () => (selected() >= 0 ? selected() : hovered());
  const tip = () => {
    const index = shown();
    const cell = cells()[index];
    if (index < 0 || !cell) return undefined;
    const { x, y } = cellOrigin(geometry(), cell);
    // Kept inside the grid: its text is about 180 px wide, centred on the cell.
    const centre = x + geometry().cellWidth / 2;
    return { text: `${cellLabel(index)} (${weekdayShort(index)})`, x: Math.min(geometry().width - 90, Math.max(90, centre)), y };
  };
  const yesNo = () => props.unit?.yesNo === true || props.logs.some((log) => typeof log.value === 'boolean');
  const swatches = createMemo(() => (themeChanges(), levelColours(readChartColours(host ?? document.documentElement))));

  return (
    <div class="heat-map" ref={host}>
      <div
        class="heat-map-grid"
        role="group"
        tabindex="0"
        aria-label={`${props.name} heat map, last ${weeks()} weeks. Use arrow keys to move between days.`}
        onFocus={() => selected() < 0 && setSelected(lastSelectableCell(cells()))}
        onBlur={() => setSelected(-1)}
        onKeyDown={onKeyDown}
      >
        <canvas
          ref={canvas}
          aria-hidden="true"
          style={{ width: '100%', height: `${geometry().height}px` }}
          onPointerMove={(event) => setHovered(cellAt(event))}
          onPointerLeave={() => setHovered(-1)}
        />
        <Show when={tip()}>
          {(t) => (
            <div class="chart-tooltip" role="status" style={{ left: `${t().x}px`, top: `${t().y}px` }}>
              {t().text}
            </div>
          )}
        </Show>
      </div>
      <Show when={props.legend !== false}>
        <div class="heat-map-legend">
          <Show
            when={yesNo()}
            fallback={
              <>
                <span>Less</span>
                <For each={[0, 1, 2, 3, 4] as const}>{(level) => <span class="heat-map-swatch" style={{ background: swatches()[level] }} />}</For>
                <span>More</span>
              </>
            }
          >
            <span class="heat-map-swatch" style={{ background: swatches()[0] }} /> <span>No entry</span>
            <span class="heat-map-swatch" style={{ background: swatches()[0], outline: '1px solid var(--accent)', opacity: 0.9 }} /> <span>No</span>
            <span class="heat-map-swatch" style={{ background: swatches()[4] }} /> <span>Yes</span>
          </Show>
        </div>
      </Show>
    </div>
  );
}
