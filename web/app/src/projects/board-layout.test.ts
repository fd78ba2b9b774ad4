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
    ['within a column, nothing for cards that kept their place', [['a', 'c', 'b'], ['d'], []], [{ itemId: 'c', status: 'To do', index: 1 }]],
    ['to the end of an empty column', [['a', 'b', 'c'], [], ['d']], [{ itemId: 'd', status: 'Done', index: 0 }]],
    ['nothing moved', [['a', 'b', 'c'], ['d'], []], []],
  ])('%s', (_name, columns, expected) => {
    const after = before.map((column, i) => ({ status: column.status, ids: columns[i] as string[] }));
    const moves = movesBetween(before, after);
    expect(moves).toEqual(expected);
    expect(applyMoves(before, moves)).toEqual(after);
  });

  it('turns any reshuffle into moves that rebuild it', () => {
    const after: BoardLayout = [{ status: 'To do', ids: ['d', 'c'] }, { status: 'Doing', ids: ['b'] }, { status: 'Done', ids: ['a'] }];
    expect(applyMoves(before, movesBetween(before, after))).toEqual(after);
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
