import type { ChartData } from './chart-types';

export type ValueScale = {
  /** The axis ends. */
  min: number;
  max: number;
  ticks: number[];
  step: number;
};

function niceCeiling(value: number): number {
  if (value <= 0) return 1;
  const power = 10 ** Math.floor(Math.log10(value));
  const mantissa = value / power;
  const nice = mantissa <= 1 ? 1 : mantissa <= 2 ? 2 : mantissa <= 5 ? 5 : 10;
  return nice * power;
}

function niceRounding(value: number): number {
  const power = 10 ** Math.floor(Math.log10(value));
  const mantissa = value / power;
  const nice = mantissa < 1.5 ? 1 : mantissa < 3 ? 2 : mantissa < 7 ? 5 : 10;
  return nice * power;
}

function roundTo(value: number, decimals: number): number {
  const factor = 10 ** decimals;
  return Math.round(value * factor) / factor;
}

/** Decimals a step needs to print exactly (0.25 needs 2). */
export function stepDecimals(step: number): number {
  for (let decimals = 0; decimals <= 10; decimals += 1) {
    if (Math.abs(roundTo(step, decimals) - step) < 1e-9 * Math.max(1, Math.abs(step))) return decimals;
  }
  return 10;
}

/** Every finite value the chart draws, with its reference lines. */
export function chartValues(data: ChartData): number[] {
  const values: number[] = [];
  for (const series of data.series) for (const value of series.values) if (value !== null && Number.isFinite(value)) values.push(value);
  for (const line of data.refLines ?? []) if (Number.isFinite(line.value)) values.push(line.value);
  return values;
}

/**
 * The value axis: from 0 (or below, for negative values) to the largest
 * value, on "nice" ticks about `ticks` apart, or on the first allowed step
 * that is large enough.
 */
export function valueScale(
  values: number[],
  options: { yMin?: number; yMax?: number; yTicks?: number; yTickSteps?: number[] } = {},
): ValueScale {
  const ticksWanted = options.yTicks ?? 5;
  const smallest = values.length ? Math.min(...values) : 0;
  const largest = values.length ? Math.max(...values) : 0;
  const lower = options.yMin ?? Math.min(0, smallest);
  let upper = Math.max(options.yMax ?? largest, lower);
  if (!(upper > lower)) upper = lower === 0 ? lower + 1 : lower + Math.abs(lower);
  const raw = (upper - lower) / Math.max(1, ticksWanted - 1);
  let step: number;
  const allowed = options.yTickSteps;
  if (allowed && allowed.length > 0) {
    step = allowed.find((candidate) => candidate >= raw) ?? allowed[allowed.length - 1]!;
  } else {
    step = niceRounding(niceCeiling(upper - lower) / Math.max(1, ticksWanted - 1));
  }
  const decimals = allowed && allowed.length > 0 ? 6 : stepDecimals(step);
  const first = Math.floor(lower / step) * step;
  const last = Math.ceil(upper / step) * step;
  const ticks: number[] = [];
  for (let i = 0; ; i += 1) {
    const tick = first + i * step;
    if (tick > last + step / 2) break;
    ticks.push(roundTo(tick, decimals));
  }
  return { min: options.yMin ?? ticks[0]!, max: options.yMax ?? ticks[ticks.length - 1]!, ticks, step };
}
