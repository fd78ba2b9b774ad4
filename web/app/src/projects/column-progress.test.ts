import { describe, expect, it } from 'vitest';
import { columnProgress } from './column-progress';

describe('columnProgress', () => {
  it.each([
    [0, 3, 0, 'hsl(0, 70%, 42%)'],
    [1, 3, 0.5, 'hsl(60, 70%, 42%)'],
    [2, 3, 1, 'hsl(120, 70%, 42%)'],
    [0, 1, 1, 'hsl(120, 70%, 42%)'],
  ])('column %i of %i', (index, count, fraction, colour) => {
    expect(columnProgress(index, count)).toEqual({ fraction, colour });
  });
});
