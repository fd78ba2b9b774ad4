/** A board's order: one list of card ids per column, in column order. */
export type BoardLayout = { status: string; ids: string[] }[];

/** One step of a batch: put `itemId` at `index` of column `status`. */
export type CardMove = { itemId: string; status: string; index: number };

type Placed = { id: string; status: string; position: number };

/** Each column's cards sorted by position; cards whose status is not a column are left out. */
export function layoutOf(statuses: readonly string[], items: readonly Placed[]): BoardLayout {
  const columns = new Map(statuses.map((status) => [status, [] as Placed[]]));
  for (const item of items) columns.get(item.status)?.push(item);
  return statuses.map((status) => ({
    status,
    ids: columns.get(status)!.sort((a, b) => a.position - b.position || (a.id < b.id ? -1 : 1)).map((item) => item.id),
  }));
}

/** The layout after applying the moves in order. */
export function applyMoves(layout: BoardLayout, moves: readonly CardMove[]): BoardLayout {
  const copy = layout.map((column) => ({ status: column.status, ids: [...column.ids] }));
  for (const move of moves) {
    for (const column of copy) column.ids = column.ids.filter((id) => id !== move.itemId);
    const target = copy.find((column) => column.status === move.status);
    target?.ids.splice(Math.min(move.index, target.ids.length), 0, move.itemId);
  }
  return copy;
}

/**
 * The moves that turn `before` into `after`: walking `after` column by column
 * and place by place over a working copy of `before`, each place holding
 * another card takes that card out of wherever it is and puts it there.
 */
export function movesBetween(before: BoardLayout, after: BoardLayout): CardMove[] {
  let working = before.map((column) => ({ status: column.status, ids: [...column.ids] }));
  const moves: CardMove[] = [];
  for (const column of after) {
    column.ids.forEach((id, index) => {
      const here = working.find((c) => c.status === column.status);
      if (here?.ids[index] === id) return;
      const move = { itemId: id, status: column.status, index };
      working = applyMoves(working, [move]);
      moves.push(move);
    });
  }
  return moves;
}

/** The layout with one card taken out and put at `index` of `status` (past the end: last). */
export function withCardAt(layout: BoardLayout, itemId: string, status: string, index: number): BoardLayout {
  return applyMoves(layout, [{ itemId, status, index }]);
}
