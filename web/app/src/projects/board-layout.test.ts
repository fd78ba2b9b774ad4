import { describe, expect, it } from 'vitest';
import { applyMoves, layoutOf, movesBetween, type BoardLayout } from './board-layout';

const before: BoardLayout = [
  { status: 'To do', ids: ['a', 'b', 'c'] },
  { status: 'Doing', ids: ['d'] },
  { status: 'Done', ids: [] },
];

describe('movesBetween', () => {
  it.each([
    ['from the third place of one column to the top of another', [['a', 'b'], ['c', 'd'], []], [{ itemId: 'c', status: 'Doing', index: 0 }]],
    ['within a column, nothing for cards that kept their place', [['b', 'a', 'c'], ['d'], []], [{ itemId: 'b', status: 'To do', index: 0 }]],
    ['the top card of a column to another column', [['b', 'c'], ['d', 'a'], []], [{ itemId: 'a', status: 'Doing', index: 1 }]],
    ['to the end of an empty column', [['a', 'b', 'c'], [], ['d']], [{ itemId: 'd', status: 'Done', index: 0 }]],
    ['nothing moved', [['a', 'b', 'c'], ['d'], []], []],
  ])('%s', (_name, columns, expected) => {
    const after = before.map((column, i) => ({ status: column.status, ids: columns[i] as string[] }));
    const moves = movesBetween(before, after);
    expect(moves).toEqual(expected);
    expect(applyMoves(before, moves)).toEqual(after);
  });

  it('moves one card once, however long the column it leaves', () => {
    const long: BoardLayout = [{ status: 'To do', ids: Array.from({ length: 500 }, (_, i) => `c${i}`) }, { status: 'Done', ids: [] }];
    const after: BoardLayout = [{ status: 'To do', ids: long[0]!.ids.slice(1) }, { status: 'Done', ids: ['c0'] }];
    expect(movesBetween(long, after)).toEqual([{ itemId: 'c0', status: 'Done', index: 0 }]);
  });

  it('turns any reshuffle into moves that rebuild it', () => {
    // A fixed sequence of pseudo-random shuffles of ten cards over three columns.
    let seed = 7;
    const random = () => (seed = (seed * 16807) % 2147483647) / 2147483647;
    for (let round = 0; round < 200; round += 1) {
      const cards = Array.from({ length: 10 }, (_, i) => `k${i}`).sort(() => random() - 0.5);
      const cut = (ids: string[]) => {
        const one = Math.floor(random() * 11);
        const two = one + Math.floor(random() * (11 - one));
        return [ids.slice(0, one), ids.slice(one, two), ids.slice(two)];
      };
      const statuses = ['To do', 'Doing', 'Done'];
      const from = cut(cards).map((ids, i) => ({ status: statuses[i]!, ids }));
      const to = cut([...cards].sort(() => random() - 0.5)).map((ids, i) => ({ status: statuses[i]!, ids }));
      expect(applyMoves(from, movesBetween(from, to))).toEqual(to);
    }
  });
});

describe('layoutOf', () => {
  it('sorts each column by position and leaves out cards of unknown columns', () => {
    const items = [
      { id: 'x', status: 'Doing', position: 2 }, { id: 'y', status: 'Doing', position: 0 },
      { id: 'z', status: 'Gone', position: 0 },
    ];
    expect(layoutOf(['To do', 'Doing'], items)).toEqual([{ status: 'To do', ids: [] }, { status: 'Doing', ids: ['y', 'x'] }]);
  });
});
