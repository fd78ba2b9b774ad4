import { describe, expect, it } from 'vitest';
import { shownWeight, storedWeight } from './weight-entry';

describe('weights entered in pounds', () => {
  it.each([190, 200, 135.5, 0, 1])('%s lb shows back exactly', (pounds) =>
    expect(shownWeight(storedWeight(pounds, 'lb'), 'lb')).toBe(pounds));
  it('keeps the shortest kilograms that show back', () => {
    expect(storedWeight(220.46, 'lb')).toBe(100);
    expect(storedWeight(80, 'kg')).toBe(80);
  });
});
