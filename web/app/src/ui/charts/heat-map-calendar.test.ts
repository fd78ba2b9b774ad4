import 'temporal-polyfill/global';
import { describe, expect, it } from 'vitest';
import { heatLevels, heatMapCells, heatMapFirstDay, lastSelectableCell, monthLabels, moveSelection, weekdayLabel } from './heat-map-calendar';

const day = (iso: string) => Temporal.PlainDate.from(iso);

describe('heatMapCells', () => {
  it('with the end on the last day of the week, the last column starts with the next day and has six future gaps', () => {
    // Weeks start on Sunday; Saturday 2026-12-19 ends one.
    const cells = heatMapCells(day('2026-12-19'), 53, 7);
    expect(cells).toHaveLength(371);
    const last = cells.slice(-7);
    expect(last[0]!.iso).toBe('2026-12-20');
    expect(last[0]!.future).toBe(false);
    expect(last.slice(1).every((cell) => cell.future)).toBe(true);
    // The first column is the week after the one 52 weeks back.
    expect(cells[0]!.iso).toBe('2025-12-21');
    expect(cells[0]!.date.dayOfWeek).toBe(7);
  });

  it.each([
    { end: '2026-12-16', weekStartDay: 1, first: '2025-12-15', lastSelectable: '2026-12-17' },
    { end: '2026-12-16', weekStartDay: 7, first: '2025-12-14', lastSelectable: '2026-12-17' },
    { end: '2026-12-20', weekStartDay: 1, first: '2025-12-22', lastSelectable: '2026-12-21' },
  ])('ends the week of the day after $end (weeks from day $weekStartDay)', ({ end, weekStartDay, first, lastSelectable }) => {
    const cells = heatMapCells(day(end), 53, weekStartDay);
    expect(cells[0]!.iso).toBe(first);
    expect(cells[0]!.date.dayOfWeek).toBe(weekStartDay);
    expect(cells[lastSelectableCell(cells)]!.iso).toBe(lastSelectable);
  });
});

describe('heatMapFirstDay', () => {
  it.each([
    ['2026-12-18', 1, '2025-12-15'], // a Friday, weeks from Monday
    ['2026-12-18', 7, '2025-12-14'], // weeks from Sunday
    ['2026-12-14', 1, '2025-12-15'], // today is the first day of its week
    ['2026-12-20', 1, '2025-12-22'], // today is the last day of its week: tomorrow starts the last column
  ])('the window ending %s with weeks from day %s starts %s', (today, start, first) =>
    expect(heatMapFirstDay(Temporal.PlainDate.from(today), 53, start).toString()).toBe(first));
});

describe('monthLabels', () => {
  it('labels the column of each 1st, each spanning to the next label', () => {
    const cells = heatMapCells(day('2026-12-19'), 53, 7);
    const labels = monthLabels(cells, 53);
    expect(labels.map((label) => label.text)).toEqual(['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec']);
    expect(labels.reduce((sum, label) => sum + label.span, 0) + labels[0]!.column).toBe(53);
    expect(monthLabels(heatMapCells(day('2026-02-03'), 5, 7), 5)).toEqual([{ column: 4, span: 1, text: 'Feb' }]);
  });
});

describe('weekdayLabel', () => {
  it.each([
    { weekStartDay: 7, rows: ['', 'Mon', '', 'Wed', '', 'Fri', ''] },
    { weekStartDay: 1, rows: ['Mon', '', 'Wed', '', 'Fri', '', ''] },
  ])('weeks from day $weekStartDay', ({ weekStartDay, rows }) => {
    expect(rows.map((_, row) => weekdayLabel(row, weekStartDay))).toEqual(rows);
  });
});

describe('heatLevels', () => {
  it.each([
    { name: 'a single number is level 4', logs: [{ date: 'a', value: 7 }], range: undefined, levels: { a: 4 } },
    { name: 'equal numbers are level 4', logs: [{ date: 'a', value: 2 }, { date: 'b', value: 2 }], range: undefined, levels: { a: 4, b: 4 } },
    { name: 'quarters of the range', logs: [0, 24, 25, 50, 74, 75, 100].map((value, i) => ({ date: `d${i}`, value })), range: undefined,
      levels: { d0: 1, d1: 1, d2: 2, d3: 3, d4: 3, d5: 4, d6: 4 } },
    { name: 'a fixed range clamps', logs: [{ date: 'a', value: -5 }, { date: 'b', value: 50 }, { date: 'c', value: 5 }], range: { min: 0, max: 10 },
      levels: { a: 1, b: 4, c: 3 } },
    { name: 'yes is 4 and no is -1', logs: [{ date: 'a', value: true }, { date: 'b', value: false }], range: undefined, levels: { a: 4, b: -1 } },
  ])('$name', ({ logs, range, levels }) => {
    expect(Object.fromEntries(heatLevels(logs, range))).toEqual(levels);
  });
});

describe('moveSelection', () => {
  it.each([
    { from: 10, key: 'ArrowLeft', to: 3 },
    { from: 3, key: 'ArrowLeft', to: 3 },
    { from: 10, key: 'ArrowRight', to: 17 },
    { from: 18, key: 'ArrowRight', to: 18 },
    { from: 20, key: 'ArrowDown', to: 20 },
    { from: 19, key: 'ArrowDown', to: 20 },
    { from: 0, key: 'ArrowUp', to: 0 },
    { from: 5, key: 'Enter', to: 5 },
  ])('$key from $from goes to $to (last selectable 20)', ({ from, key, to }) => {
    expect(moveSelection(from, key, 20)).toBe(to);
  });
});
