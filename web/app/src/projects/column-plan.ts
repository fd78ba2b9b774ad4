/** A row of the column form: the name it started with (none for an added row) and the name typed. */
export type ColumnRow = { key: string; from: string | null; name: string };

export const COLUMN_RULE = 'Check the column names: each needs one, and no two can match.';

export type ColumnPlan =
  | { ok: false; problem: string }
  | {
      ok: true;
      statuses: string[];
      renames: Record<string, string>;
      /** Removed columns that still have cards, with their counts: each needs a target. */
      orphans: { column: string; count: number }[];
      changed: boolean;
    };

/**
 * What saving the column rows sends: trimmed, non-empty, unique names; a
 * row whose name changed renames its column; a removed column with cards
 * goes to its chosen target (the first new column unless chosen).
 */
export function planColumns(
  rows: readonly ColumnRow[],
  starting: readonly string[],
  itemCounts: Readonly<Record<string, number>>,
  targets: Readonly<Record<string, string>>,
): ColumnPlan {
  const statuses = rows.map((row) => row.name.trim());
  if (statuses.some((name) => name === '') || new Set(statuses).size !== statuses.length) return { ok: false, problem: COLUMN_RULE };
  const renames: Record<string, string> = {};
  rows.forEach((row, i) => {
    if (row.from !== null && row.from !== statuses[i]) renames[row.from] = statuses[i]!;
  });
  const kept = new Set(rows.flatMap((row) => (row.from === null ? [] : [row.from])));
  const orphans = starting
    .filter((column) => !kept.has(column) && (itemCounts[column] ?? 0) > 0)
    .map((column) => ({ column, count: itemCounts[column]! }));
  for (const { column } of orphans) {
    const target = targets[column];
    renames[column] = target && statuses.includes(target) ? target : statuses[0]!;
  }
  const changed = Object.keys(renames).length > 0 || statuses.join('\n') !== starting.join('\n');
  return { ok: true, statuses, renames, orphans, changed };
}
