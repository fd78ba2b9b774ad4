import { describe, expect, it } from 'vitest';
import { valueScale } from './chart-scale';

const minutes = (n: number) => n * 60;
const DURATION_STEPS = [60, 300, 600, 900, 1800, 3600, 7200];

describe('valueScale', () => {
  it.each([
    { name: 'all zeros get an axis from 0 to 1', values: [0, 0, 0], options: {}, min: 0, max: 1, ticks: [0, 0.2, 0.4, 0.6, 0.8, 1] },
    { name: 'no values at all', values: [], options: {}, min: 0, max: 1, ticks: [0, 0.2, 0.4, 0.6, 0.8, 1] },
    { name: 'counts up to 17', values: [3, 17, 9], options: {}, min: 0, max: 20, ticks: [0, 5, 10, 15, 20] },
    { name: 'counts up to 100', values: [100], options: {}, min: 0, max: 100, ticks: [0, 20, 40, 60, 80, 100] },
    { name: 'negative values reach below zero', values: [-7, 4], options: {}, min: -10, max: 5, ticks: [-10, -5, 0, 5] },
    { name: 'only negative values', values: [-3, -3], options: { yMin: -3 }, min: -3, max: 0, ticks: [-3, -2, -1, 0] },
    { name: 'fractions print with the decimals of the step', values: [0.3], options: {}, min: 0, max: 0.3, ticks: [0, 0.1, 0.2, 0.3] },
    { name: 'a given upper end keeps the axis there', values: [2, 3], options: { yMax: 10 }, min: 0, max: 10, ticks: [0, 2, 4, 6, 8, 10] },
    { name: 'a given lower end above zero', values: [70, 74], options: { yMin: 70 }, min: 70, max: 74, ticks: [70, 71, 72, 73, 74] },
    { name: 'durations up to 50 minutes step by 15 minutes to an hour', values: [minutes(50), minutes(20)],
      options: { yTickSteps: DURATION_STEPS }, min: 0, max: 3600, ticks: [0, 900, 1800, 2700, 3600] },
    { name: 'past the largest allowed step, the last one is used', values: [100000], options: { yTickSteps: [1, 10] },
      min: 0, max: 100000, ticks: Array.from({ length: 10001 }, (_, i) => i * 10) },
    { name: 'three ticks', values: [9], options: { yTicks: 3 }, min: 0, max: 10, ticks: [0, 5, 10] },
  ])('$name', ({ values, options, min, max, ticks }) => {
    const scale = valueScale(values, options);
    expect(scale.min).toBe(min);
    expect(scale.max).toBe(max);
    expect(scale.ticks).toEqual(ticks);
  });
});
