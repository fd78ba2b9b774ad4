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

/** Positions (in `values`) of a longest strictly increasing run of them. */
function longestIncreasing(values: readonly number[]): Set<number> {
  const tails: number[] = [];
  const previous = new Array<number>(values.length).fill(-1);
  values.forEach((value, i) => {
    let low = 0;
    let high = tails.length;
    while (low < high) {
      const mid = (low + high) >> 1;
      if (values[tails[mid]!]! < value) low = mid + 1;
      else high = mid;
    }
    if (low > 0) previous[i] = tails[low - 1]!;
    tails[low] = i;
  });
  const kept = new Set<number>();
  for (let at = tails.length > 0 ? tails[tails.length - 1]! : -1; at >= 0; at = previous[at]!) kept.add(at);
  return kept;
}

/**
 * The moves that turn `before` into `after`, applied in order. In each column
 * the longest run of cards that were already there in the same order stays
 * put; every other card moves once, in the order of `after`, to just behind
 * the card that precedes it there. So a card taken from the top of a long
 * column is one move, not one for every card that closes up behind it.
 */
export function movesBetween(before: BoardLayout, after: BoardLayout): CardMove[] {
  const stays = new Set<string>();
  for (const column of after) {
    const old = before.find((c) => c.status === column.status)?.ids ?? [];
    const oldIndex = new Map(old.map((id, i) => [id, i]));
    const candidates = column.ids.filter((id) => oldIndex.has(id));
    const kept = longestIncreasing(candidates.map((id) => oldIndex.get(id)!));
    candidates.forEach((id, i) => kept.has(i) && stays.add(id));
  }
  let working = before.map((column) => ({ status: column.status, ids: [...column.ids] }));
  const moves: CardMove[] = [];
  for (const column of after) {
    column.ids.forEach((id, position) => {
      if (stays.has(id)) return;
      const here = working.find((c) => c.status === column.status)!.ids.filter((other) => other !== id);
      const index = position === 0 ? 0 : here.indexOf(column.ids[position - 1]!) + 1;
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
