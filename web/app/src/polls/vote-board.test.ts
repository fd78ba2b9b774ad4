import { describe, expect, it } from 'vitest';
import { moveTo, moveWithin, sameBoard, sentComments, startingBoard, type Board } from './vote-board';

const items = ['a', 'b', 'c', 'd'].map((id) => ({ id, title: id.toUpperCase(), description: '' }));

describe('the vote board', () => {
  it.each([
    ['no ballot puts everything in Indifferent', null, { no: [], indifferent: ['a', 'b', 'c', 'd'], yes: [] }],
    ['a proposal named twice shows once, where first placed',
      { yes: ['b', 'a'], indifferent: ['b'], no: ['a'] }, { no: [], indifferent: ['c', 'd'], yes: ['b', 'a'] }],
    ['unknown ids are dropped and new proposals join Indifferent at its end',
      { yes: ['x'], indifferent: ['c'], no: ['d', 'y'] }, { no: ['d'], indifferent: ['c', 'a', 'b'], yes: [] }],
  ])('%s', (_name, ballot, expected) => {
    expect(startingBoard(items, ballot)).toEqual(expected);
  });

  it('moves between and within lanes, and offers no move past either end', () => {
    let board: Board = startingBoard(items, null);
    board = moveTo(board, 'c', 'yes');
    board = moveTo(board, 'a', 'yes', 0);
    expect(board.yes).toEqual(['a', 'c']);
    expect(board.indifferent).toEqual(['b', 'd']);
    expect(moveWithin(board, 'c', 1)).toBeNull();
    expect(moveWithin(board, 'a', -1)).toBeNull();
    expect(moveWithin(board, 'c', -1)!.yes).toEqual(['c', 'a']);
    expect(sameBoard(board, moveTo(board, 'c', 'yes', 1))).toBe(true);
    expect(sameBoard(board, moveTo(board, 'c', 'no'))).toBe(false);
  });

  it('sends only comments with text, trimmed', () => {
    expect(sentComments({ a: '  ', b: ' Yes please ', c: '' })).toEqual({ b: 'Yes please' });
  });
});
