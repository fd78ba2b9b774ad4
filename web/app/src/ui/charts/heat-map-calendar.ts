/** The calendar of the heat map: which day each cell holds, month and weekday labels, and value levels. */

export type HeatMapCell = { date: Temporal.PlainDate; iso: string; column: number; row: number; future: boolean };

const MONTHS = ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec'];

/** The first day of the week holding `day`, for weeks starting on `weekStartDay` (1 Monday .. 7 Sunday). */
export function weekStart(day: Temporal.PlainDate, weekStartDay: number): Temporal.PlainDate {
  return day.subtract({ days: (day.dayOfWeek - weekStartDay + 7) % 7 });
}

/** The first day a heat map ending on `end` shows: the week of the day after `end`, `weeks` − 1 weeks back. */
export function heatMapFirstDay(end: Temporal.PlainDate, weeks = 53, weekStartDay = 7): Temporal.PlainDate {
  return weekStart(end.add({ days: 1 }), weekStartDay).subtract({ days: 7 * (weeks - 1) });
}

/**
 * `weeks` columns of seven days, column by column, ending with the week of the
 * day after `end`; days after that one are in the future (drawn as gaps).
 */
export function heatMapCells(end: Temporal.PlainDate, weeks = 53, weekStartDay = 7): HeatMapCell[] {
  const dayAfterEnd = end.add({ days: 1 });
  const first = heatMapFirstDay(end, weeks, weekStartDay);
  const cells: HeatMapCell[] = [];
  for (let i = 0; i < weeks * 7; i += 1) {
    const date = first.add({ days: i });
    cells.push({
      date,
      iso: date.toString(),
      column: Math.floor(i / 7),
      row: i % 7,
      future: Temporal.PlainDate.compare(date, dayAfterEnd) > 0,
    });
  }
  return cells;
}

export type MonthLabel = { column: number; span: number; text: string };

/** A label at each column holding a month's 1st, unless it comes within 3 columns of the previous one. */
export function monthLabels(cells: HeatMapCell[], weeks: number): MonthLabel[] {
  const labels: MonthLabel[] = [];
  for (const cell of cells) {
    if (cell.date.day !== 1) continue;
    const previous = labels[labels.length - 1];
    if (previous && cell.column - previous.column < 3) continue;
    labels.push({ column: cell.column, span: 0, text: MONTHS[cell.date.month - 1]! });
  }
  labels.forEach((label, i) => {
    label.span = (labels[i + 1]?.column ?? weeks) - label.column;
  });
  return labels;
}

/** "Mon", "Wed" and "Fri" on their rows; blank otherwise. */
export function weekdayLabel(row: number, weekStartDay: number): string {
  const weekday = ((weekStartDay - 1 + row) % 7) + 1;
  return weekday === 1 ? 'Mon' : weekday === 3 ? 'Wed' : weekday === 5 ? 'Fri' : '';
}

export type HeatLog = { date: string; value: number | boolean };
/** −1 a "no", 0 no entry, 1 to 4 increasing intensity. */
export type HeatLevel = -1 | 0 | 1 | 2 | 3 | 4;

export function heatLevels(logs: HeatLog[], fixedRange?: { min: number; max: number }): Map<string, HeatLevel> {
  const numbers = logs.map((log) => log.value).filter((value): value is number => typeof value === 'number' && Number.isFinite(value));
  const range = fixedRange ?? (numbers.length ? { min: Math.min(...numbers), max: Math.max(...numbers) } : undefined);
  const levels = new Map<string, HeatLevel>();
  for (const log of logs) {
    if (typeof log.value === 'boolean') {
      levels.set(log.date, log.value ? 4 : -1);
    } else if (range && Number.isFinite(log.value)) {
      const width = range.max - range.min;
      if (width === 0) {
        levels.set(log.date, 4);
      } else {
        const clamped = Math.min(range.max, Math.max(range.min, log.value));
        levels.set(log.date, Math.min(4, Math.floor(((clamped - range.min) / width) * 4) + 1) as HeatLevel);
      }
    }
  }
  return levels;
}

/**
 * The cell index after an arrow key: Left and Right move a week, Up and Down a
 * day, never before the first cell nor past the last cell that is not in the future.
 */
export function moveSelection(index: number, key: string, lastSelectable: number): number {
  const step = key === 'ArrowLeft' ? -7 : key === 'ArrowRight' ? 7 : key === 'ArrowUp' ? -1 : key === 'ArrowDown' ? 1 : 0;
  const next = index + step;
  return next < 0 || next > lastSelectable ? index : next;
}

/** The index of the last cell that is not in the future. */
export function lastSelectableCell(cells: HeatMapCell[]): number {
  for (let i = cells.length - 1; i >= 0; i -= 1) if (!cells[i]!.future) return i;
  return -1;
}

/** When cell (column, row) starts fading in, in milliseconds. */
export function cellDelay(motion: 'full' | 'subtle' | 'none', column: number, row: number): number {
  if (motion === 'none') return 0;
  return motion === 'subtle' ? column * 12 : column * 5 + Math.sin((row / 6) * Math.PI) * 14;
}
