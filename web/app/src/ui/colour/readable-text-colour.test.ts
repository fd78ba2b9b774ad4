import { describe, expect, it } from 'vitest';
import { contrast, readableTextColour } from './readable-text-colour';

describe('readable text colour', () => {
  it.each([
    ['#ffffff', '#141416'],
    ['#000000', '#f2f2f4'],
    ['#3b82f6', '#141416'],
    ['#777777', '#000000'],
    ['#FACC15', '#141416'],
    ['4f46e5', '#f2f2f4'],
  ])('on %s it is %s', (background, expected) => {
    expect(readableTextColour(background)).toBe(expected);
  });

  it('measures black on white as 21 and a colour on itself as 1', () => {
    expect(contrast('#000000', '#ffffff')).toBeCloseTo(21, 5);
    expect(contrast('#3b82f6', '#3b82f6')).toBe(1);
  });
});
