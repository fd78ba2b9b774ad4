import { describe, expect, it } from 'vitest';
import { blankCount, splitFront } from './blank-slots';

describe('blankCount', () => {
  it.each([
    { front: 'Ends in a blank __', count: 1 },
    { front: 'A ___ and a later __ here', count: 2 },
    { front: 'One __ and one ____', count: 2 },
    { front: 'Lone _ underscores _ only', count: 0 },
    { front: '', count: 0 },
    { front: '____', count: 1 },
  ])('$front has $count', ({ front, count }) => expect(blankCount(front)).toBe(count));
});

describe('splitFront', () => {
  it.each([
    { front: '__ is the capital of __.', blanks: 2,
      parts: [{ kind: 'blank', index: 0 }, { kind: 'text', text: ' is the capital of ' }, { kind: 'blank', index: 1 }, { kind: 'text', text: '.' }] },
    { front: 'Ends __', blanks: 1, parts: [{ kind: 'text', text: 'Ends ' }, { kind: 'blank', index: 0 }] },
    { front: 'A __ b __ c', blanks: 1,
      parts: [{ kind: 'text', text: 'A ' }, { kind: 'blank', index: 0 }, { kind: 'text', text: ' b ' }, { kind: 'text', text: ' c' }] },
    { front: 'No blank _ here', blanks: 0, parts: [{ kind: 'text', text: 'No blank _ here' }] },
  ])('$front with $blanks blanks', ({ front, blanks, parts }) => expect(splitFront(front, blanks)).toEqual(parts));
});
