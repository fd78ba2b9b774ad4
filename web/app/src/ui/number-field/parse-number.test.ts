import { describe, expect, it } from 'vitest';
import { numberInputMode, parseTypedNumber, shownNumberText, stepNumber } from './parse-number';

describe('parsing a typed number', () => {
  it.each([
    ['1,5', 1.5], ['1.5', 1.5], ['1\u00a05', 15], ['1\u202f234', 1234], ['1.234,5', 1234.5], ['1,234.5', 1234.5],
    ['1,234,567', 1234567], ['1.234.567', 1234567], ['\u22123', -3], ['-0.5', -0.5], ['.5', 0.5], ['+2', 2], ['7.', 7],
    ['', null], ['   ', null], ['1e3', null], ['abc', null], ['1-2', null], ['--1', null], ['1.2.3,4,5', null], ['Infinity', null],
  ])('%j gives %s', (typed, expected) => {
    expect(parseTypedNumber(typed)).toBe(expected);
  });
});

describe('stepping with the arrow keys', () => {
  it.each([
    ['empty with min 3 and step 5 goes to min', null, 1, { min: 3, step: 5 }, 3],
    ['empty without min goes to 0', null, -1, {}, 0],
    ['0.2 + 0.1 is rounded', 0.2, 1, { step: 0.1 }, 0.3],
    ['clamped to max', 9.5, 1, { max: 10 }, 10],
    ['clamped to min', 0.5, -1, { min: 0 }, 0],
    ['a non-positive step counts as 1', 4, 1, { step: -2 }, 5],
  ] as const)('%s', (_name, current, direction, options, expected) => {
    expect(stepNumber(current, direction, options)).toBe(expected);
  });
});

describe('what the field shows', () => {
  it.each([
    ['typed 1,50 stays as typed', 1.5, '1,50', '1,50'],
    ['unparsable text stays on screen', null, '1e3', '1e3'],
    ['empty when nothing stored and text parses', null, '12', ''],
    ['a change from elsewhere wins', 8, '1,5', '8'],
  ] as const)('%s', (_name, stored, typed, expected) => {
    expect(shownNumberText(stored, typed)).toBe(expected);
  });

  it.each([
    [{}, undefined], [{ min: -1 }, undefined], [{ min: 0 }, 'numeric'], [{ min: 0, step: 0.5 }, 'decimal'],
  ] as const)('keyboard hint for %j is %s', (options, expected) => {
    expect(numberInputMode(options)).toBe(expected);
  });
});
