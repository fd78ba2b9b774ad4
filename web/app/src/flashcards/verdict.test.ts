import { describe, expect, it } from 'vitest';
import table from '../../../../tests/data/flashcards/verdict-cases.json';
import { accepts, editDistance, suggestedRating, type GradedCard, verdictOf } from './verdict';
import type { ReviewResponse } from './card-types';

describe('verdictOf, by the table the server reads too', () => {
  it.each(table.cases)('$name', ({ card, response, verdict }) => {
    expect(verdictOf(card as GradedCard, response as ReviewResponse)).toBe(verdict);
  });
});

describe('editDistance', () => {
  it.each([
    { a: 'kitten', b: 'sitting', distance: 3 },
    { a: '', b: 'abc', distance: 3 },
    { a: '😀a', b: 'a', distance: 1 },
    { a: 'ab', b: 'ba', distance: 2 },
  ])('$a to $b', ({ a, b, distance }) => expect(editDistance(a, b)).toBe(distance));
});

describe('accepts', () => {
  it('compares lengths in code points before the distance', () => {
    expect(accepts('ab', ['ab😀'], 1)).toBe(true);
    expect(accepts('ab', ['ab😀😀'], 1)).toBe(false);
  });
});

describe('suggestedRating', () => {
  it.each([
    { verdict: 'correct' as const, rating: 3 },
    { verdict: 'incorrect' as const, rating: 1 },
    { verdict: 'self_graded' as const, rating: null },
  ])('$verdict', ({ verdict, rating }) => expect(suggestedRating(verdict)).toBe(rating));
});
