import { describe, expect, it } from 'vitest';
import { customUnitCode, formatValue, valueProblem, valueRange, type Unit } from './metric-values';

const unit = (kind: Unit['kind'], symbol = '', factor = 1, offset = 0) => ({ kind, symbol, factor, offset });

describe('metric values', () => {
  it.each([
    [true, unit('boolean'), 'Yes'],
    [false, unit('boolean'), 'No'],
    [90, unit('duration', 'min', 60), '1 h 30 min'],
    [4, unit('likert'), 'Strongly agree'],
    [2.5, unit('likert'), '2.5'],
    [42, unit('percent', '%', 0.01), '42%'],
    [1234.567, unit('weight', 'kg'), '1,234.57 kg'],
    [7, unit('scalar'), '7'],
  ] as const)('%s reads "%s" in its unit', (value, of, text) => expect(formatValue(value, of)).toBe(text));

  it.each([
    [unit('percent', '%', 0.01), { min: 0, max: 100 }],
    [unit('percent', '', 1), { min: 0, max: 1 }],
    [unit('likert'), { min: 0, max: 4 }],
    [unit('duration', 'min', 60), { min: 0 }],
    [unit('scalar'), {}],
  ])('the range of %o', (of, range) => expect(valueRange(of)).toEqual(range));

  it.each([
    [100, unit('percent', '%', 0.01), undefined],
    [100.01, unit('percent', '%', 0.01), 'At most 100'],
    [-0.5, unit('weight', 'kg'), 'At least 0'],
    [Number.NaN, unit('weight', 'kg'), 'Enter a number'],
    [3, unit('likert'), undefined],
    [3.5, unit('likert'), 'Pick an answer'],
    [1, unit('boolean'), 'Choose yes or no.'],
    [-40, unit('scalar'), undefined],
  ])('%s for %o', (value, of, problem) => expect(valueProblem(value, of)).toBe(problem));

  it.each([
    ['Beats / min', 'bpm', 'beats-min'],
    ['', 'km/h', 'km-h'],
    ['  ', '', 'unit'],
    ['Über', '', 'ber'],
    ['A very long unit name indeed', '', 'a-very-long-unit-nam'],
    ['Twenty chars exactly-', '', 'twenty-chars-exactly'],
  ])('a custom unit named "%s" (%s) gets the code %s', (name, symbol, code) =>
    expect(customUnitCode(name, symbol)).toBe(code));
});
