import { describe, expect, it } from 'vitest';
import { messageProblem, offeredCategory } from './feedback-texts';

describe('feedback form rules', () => {
  it.each([
    ['bug', 'bug'],
    ['feature_idea', 'feature_idea'],
    ['whatever', 'general'],
    ['poll_item', 'general'],
    [undefined, 'general'],
  ])('the query category %s preselects %s', (given, expected) => {
    expect(offeredCategory(given)).toBe(expected);
  });

  it.each([
    ['', 'Write a message'],
    ['   ', 'Write a message'],
    ['x'.repeat(5000), null],
    ['x'.repeat(5001), 'Keep it under 5000 characters'],
    ['😀'.repeat(5000), null],
  ])('a message of %#', (message, expected) => {
    expect(messageProblem(message)).toBe(expected);
  });
});
