import type { Ballot, PollItem } from './poll-requests';

export type Lane = 'no' | 'indifferent' | 'yes';
export type Board = Record<Lane, string[]>;

/** The lanes in the order they are shown. */
export const LANES: readonly { lane: Lane; title: string; hint: string; empty: string }[] = [
  { lane: 'no', title: 'No', hint: 'Do not want this. Most opposed first.', empty: 'Drop what you do not want here.' },
  { lane: 'indifferent', title: 'Indifferent', hint: 'No strong opinion either way.', empty: 'Drop the rest here.' },
  { lane: 'yes', title: 'Yes', hint: 'Want this. Most wanted first.', empty: 'Drop what you want here.' },
];

/**
 * The board a ballot gives: only proposals of the poll, each once (the first
 * place it has wins), and every proposal not placed at the end of Indifferent.
 */
export function startingBoard(items: readonly PollItem[], ballot: Ballot | null | undefined): Board {
  const known = new Set(items.map((item) => item.id));
  const placed = new Set<string>();
  const board: Board = { no: [], indifferent: [], yes: [] };
  if (ballot)
    for (const lane of ['yes', 'no', 'indifferent'] as const)
      for (const id of ballot[lane] ?? [])
        if (known.has(id) && !placed.has(id)) {
          placed.add(id);
          board[lane].push(id);
        }
  for (const item of items) if (!placed.has(item.id)) board.indifferent.push(item.id);
  return board;
}

export function laneOf(board: Board, id: string): Lane {
  return (Object.keys(board) as Lane[]).find((lane) => board[lane].includes(id)) ?? 'indifferent';
}

/** The board with `id` moved into `lane` at `index` (clamped; the end when left out). */
export function moveTo(board: Board, id: string, lane: Lane, index?: number): Board {
  const next: Board = { no: board.no.filter((x) => x !== id), indifferent: board.indifferent.filter((x) => x !== id), yes: board.yes.filter((x) => x !== id) };
  const at = Math.max(0, Math.min(index ?? next[lane].length, next[lane].length));
  next[lane] = [...next[lane].slice(0, at), id, ...next[lane].slice(at)];
  return next;
}

/** One place up (-1) or down (+1) within its lane; null when there is no such place. */
export function moveWithin(board: Board, id: string, step: -1 | 1): Board | null {
  const lane = laneOf(board, id);
  const index = board[lane].indexOf(id);
  const target = index + step;
  if (target < 0 || target >= board[lane].length) return null;
  return moveTo(board, id, lane, target);
}

export function sameBoard(a: Board, b: Board): boolean {
  return LANES.every(({ lane }) => a[lane].length === b[lane].length && a[lane].every((id, i) => b[lane][i] === id));
}

/** Comments trimmed, the blank ones left out. */
export function sentComments(comments: Readonly<Record<string, string>>): Record<string, string> {
  return Object.fromEntries(
    Object.entries(comments).map(([id, text]) => [id, text.trim()] as const).filter(([, text]) => text !== ''),
  );
}
