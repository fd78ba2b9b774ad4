import { describe, expect, it } from 'vitest';
import { barSlot, columnAt, plotArea, tooltipX } from './chart-layout';
import { columnGrowth, entranceDuration, gridProgress, referenceOpacity, tickOpacity } from './chart-motion';

const plot = (width: number, columns: number, widestXLabel = 30) =>
  plotArea({ width, height: 160, columns, yAxis: true, xAxis: true, widestTickLabel: 20, widestXLabel });

describe('plotArea', () => {
  it.each([
    { name: 'with both axes', area: plot(600, 10), expected: { left: 36, top: 10, width: 556, height: 126, band: 55.6, labelEvery: 1 } },
    { name: 'a 30-pixel label on every 14th of 365 columns (1156 / 365 px each)', area: plot(1200, 365, 30), labelEvery: 14 },
    { name: 'no axes', area: plotArea({ width: 300, height: 100, columns: 3, yAxis: false, xAxis: false, widestTickLabel: 99, widestXLabel: 99 }),
      expected: { left: 8, top: 10, width: 284, height: 86 } },
    { name: 'never narrower than one pixel', area: plot(10, 5), expected: { width: 1 } },
  ])('$name', ({ area, expected, labelEvery }) => {
    if (expected) expect(area).toMatchObject(expected);
    if (labelEvery) expect(area.labelEvery).toBe(labelEvery);
  });
});

describe('bars, columns and the tooltip', () => {
  const area = plot(600, 10);
  it.each([
    { name: 'one bar series takes 70% of the band, centred', k: 0, count: 1, x: 36 + 55.6 * 2 + 55.6 * 0.15, width: 55.6 * 0.7 },
    { name: 'two bar series split the group', k: 1, count: 2, x: 36 + 55.6 * 2 + 55.6 * 0.15 + (55.6 * 0.35), width: 55.6 * 0.35 },
  ])('$name', ({ k, count, x, width }) => {
    const slot = barSlot(area, 2, k, count);
    expect(slot.x).toBeCloseTo(x, 6);
    expect(slot.width).toBeCloseTo(width, 6);
  });
  it('caps a group at 56 pixels a series on wide bands', () => {
    expect(barSlot(plot(2000, 2), 0, 0, 1).width).toBe(56);
  });
  it.each([
    { x: 35, column: -1 }, { x: 36, column: 0 }, { x: 36 + 55.6 * 3.5, column: 3 }, { x: 592, column: 9 }, { x: 593, column: -1 },
  ])('x $x is column $column', ({ x, column }) => expect(columnAt(area, 10, x)).toBe(column));
  it.each([{ column: 0, x: 63.8 }, { column: 9, x: 544 }, { column: 5, x: 36 + 55.6 * 5.5 }])('tooltip of column $column', ({ column, x }) => {
    expect(tooltipX(area, column, 600)).toBeCloseTo(x, 6);
  });
});

describe('entrance motion', () => {
  it.each([
    { motion: 'full' as const, reduced: false, ms: 900 },
    { motion: 'subtle' as const, reduced: false, ms: 300 },
    { motion: 'none' as const, reduced: false, ms: 0 },
    { motion: 'full' as const, reduced: true, ms: 0 },
  ])('$motion with reduced motion $reduced lasts $ms ms', ({ motion, reduced, ms }) => expect(entranceDuration(motion, reduced)).toBe(ms));
  it('grows, fades and ends in the final state', () => {
    expect(gridProgress(0)).toBe(0);
    expect(gridProgress(0.28)).toBeCloseTo(1, 9);
    expect(tickOpacity(0, 5, 0.22)).toBe(0);
    expect(tickOpacity(4, 5, 0.45)).toBe(1);
    expect(columnGrowth(0, 10, 0.3)).toBe(0);
    expect(columnGrowth(9, 10, 0.7)).toBe(0);
    expect(columnGrowth(9, 10, 1)).toBe(1);
    expect(referenceOpacity(0.7)).toBe(0);
    expect(referenceOpacity(1)).toBe(1);
  });
});
