import { createEffect, createSignal, For, on, onCleanup, onMount, Show } from 'solid-js';
import { columnAt, tooltipX, yOf } from './chart-layout';
import { entranceDuration, prefersReducedMotion } from './chart-motion';
import type { ChartData, ChartOptions } from './chart-types';
import { chartGeometry, columnLines, columnTop, drawChart, type ChartGeometry } from './draw-chart';
import { readChartColours } from './theme-colours';
import './charts.css';

/**
 * A canvas chart of bars and lines over labelled columns. Colours come from
 * the theme at every drawing; the first drawing animates unless motion is off
 * or the user prefers less of it. Pointer or touch picks a column and shows
 * its tooltip; screen readers get one list item per column.
 */
export function Chart(props: { data: ChartData; options: ChartOptions }) {
  let host!: HTMLDivElement;
  let canvas!: HTMLCanvasElement;
  const [width, setWidth] = createSignal(0);
  const [hovered, setHovered] = createSignal(-1);
  const [animating, setAnimating] = createSignal(false);
  let geometry: ChartGeometry | undefined;
  let animated = false;
  let frameRequest = 0;
  const height = () => props.options.height ?? 160;

  const paint = (t: number) => {
    const w = width();
    if (w <= 0) return;
    const ctx = canvas.getContext('2d');
    if (!ctx) return;
    const ratio = window.devicePixelRatio || 1;
    const h = height();
    if (canvas.width !== Math.round(w * ratio) || canvas.height !== Math.round(h * ratio)) {
      canvas.width = Math.round(w * ratio);
      canvas.height = Math.round(h * ratio);
    }
    ctx.setTransform(ratio, 0, 0, ratio, 0, 0);
    geometry = chartGeometry(ctx, props.data, props.options, w, h);
    drawChart(ctx, props.data, props.options, readChartColours(host), { width: w, height: h, t, hovered: hovered() }, geometry);
  };

  const animate = () => {
    const duration = entranceDuration(props.options.motion ?? 'full', prefersReducedMotion());
    animated = true;
    if (duration === 0) return paint(1);
    const start = performance.now();
    setAnimating(true);
    const step = (now: number) => {
      const t = Math.min(1, (now - start) / duration);
      paint(t);
      if (t < 1) frameRequest = requestAnimationFrame(step);
      else setAnimating(false);
    };
    frameRequest = requestAnimationFrame(step);
  };

  // The first drawing with labels animates; later changes draw the end state.
  createEffect(
    on([() => props.data, () => props.options, width, hovered], () => {
      if (width() <= 0) return;
      if (!animated) {
        if (props.data.labels.length > 0) animate();
        else paint(1);
      } else if (!animating()) {
        paint(1);
      }
    }),
  );

  onMount(() => {
    setWidth(host.clientWidth);
    const resize = new ResizeObserver(() => {
      if (host.clientWidth !== width()) setWidth(host.clientWidth);
    });
    resize.observe(host);
    const theme = new MutationObserver(() => !animating() && paint(1));
    theme.observe(document.documentElement, { attributes: true, attributeFilter: ['class'] });
    onCleanup(() => {
      resize.disconnect();
      theme.disconnect();
      cancelAnimationFrame(frameRequest);
    });
  });

  const pick = (event: PointerEvent) => {
    if (animating() || !geometry) return;
    const box = canvas.getBoundingClientRect();
    setHovered(columnAt(geometry.plot, props.data.labels.length, event.clientX - box.left));
  };

  const tooltip = () => {
    const column = hovered();
    if (column < 0 || !geometry) return undefined;
    const top = columnTop(props.data, column);
    const y = top === null ? geometry.plot.top : yOf(geometry.plot, geometry.scale, top);
    return { lines: columnLines(props.data, props.options, column), x: tooltipX(geometry.plot, column, width()), y };
  };

  return (
    <div class="chart" ref={host} style={{ height: `${height()}px` }}>
      <canvas
        ref={canvas}
        role="img"
        aria-label={props.options.label}
        style={{ width: '100%', height: `${height()}px` }}
        onPointerMove={pick}
        onPointerDown={pick}
        onPointerLeave={() => setHovered(-1)}
      />
      <Show when={tooltip()}>
        {(tip) => (
          <div class="chart-tooltip" role="status" style={{ left: `${tip().x}px`, top: `${tip().y}px` }}>
            <For each={tip().lines}>{(line, i) => (i() === 0 ? <strong>{line}</strong> : <span>{line}</span>)}</For>
          </div>
        )}
      </Show>
      <ul class="visually-hidden" aria-label={props.options.label}>
        <For each={props.data.labels}>{(_, i) => <li>{columnLines(props.data, props.options, i()).join(', ')}</li>}</For>
      </ul>
    </div>
  );
}
