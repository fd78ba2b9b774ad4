import { describe, expect, it } from 'vitest';
import { progressValue } from './progress-value';
import { mixColours } from './colour-mix';

describe('progressValue', () => {
  it.each([
    { value: 5, max: 10, expected: { value: 5, maximum: 10, percent: 50 } },
    { value: 15, max: 10, expected: { value: 10, maximum: 10, percent: 100 } },
    { value: -3, max: 10, expected: { value: 0, maximum: 10, percent: 0 } },
    { value: 0.5, max: 0, expected: { value: 0.5, maximum: 1, percent: 50 } },
    { value: 2, max: -4, expected: { value: 1, maximum: 1, percent: 100 } },
    { value: Number.NaN, max: 4, expected: { value: 0, maximum: 4, percent: 0 } },
  ])('$value of $max', ({ value, max, expected }) => {
    expect(progressValue(value, max)).toEqual(expected);
  });
});

describe('mixColours', () => {
  it.each([
    { colour: '#ffffff', base: '#000000', share: 0.25, mixed: 'rgb(64, 64, 64)' },
    { colour: '#1e79ec', base: '#e3e3e6', share: 1, mixed: 'rgb(30, 121, 236)' },
    { colour: '#fff', base: 'rgb(0, 0, 0)', share: 0.5, mixed: 'rgb(128, 128, 128)' },
    { colour: 'oklch(0.6 0.2 250)', base: '#000', share: 0.5, mixed: 'oklch(0.6 0.2 250)' },
  ])('$share of $colour into $base', ({ colour, base, share, mixed }) => {
    expect(mixColours(colour, base, share)).toBe(mixed);
  });
});
