import { describe, expect, it } from 'vitest';
import { cardPayload, type CardFormValues, newCardValues, validateCard, withEntry } from './card-form-values';

const values = (change: Partial<CardFormValues>): CardFormValues => ({ ...newCardValues(), front: 'Front', ...change });
const choice = (text: string, correct = false) => ({ id: crypto.randomUUID(), text, correct });

describe('cardPayload', () => {
  it.each([
    { name: 'true/false sends its answer; tags typed twice go once; back stays as typed',
      change: { front: '  Sky is blue ', back: ' note ', tags: ['a', 'b', 'a'], boolAnswer: false },
      payload: { type: 'true_false', front: 'Sky is blue', back: ' note ', tags: ['a', 'b'], boolAnswer: false } },
    { name: 'choices that are only spaces are dropped, texts trimmed',
      change: { type: 'multiple_choice' as const, choices: [choice(' A ', true), choice('   '), choice('B')] },
      payload: { type: 'multiple_choice', front: 'Front', back: '', tags: [], choices: [{ text: 'A', isCorrect: true }, { text: 'B', isCorrect: false }] } },
    { name: 'blanks follow the front: extra answers stay out; alternatives are split, trimmed and keep their case',
      change: { type: 'fill_blank' as const, front: 'A __ and a ____.', blankAnswers: [' Word ', 'two', 'three'],
        blankAlts: ['Word,, word ', '', 'ignored'], fuzzyMatch: false },
      payload: { type: 'fill_blank', front: 'A __ and a ____.', back: '', tags: [],
        blanks: [{ answer: 'Word', alternatives: ['Word', 'word'] }, { answer: 'two', alternatives: [] }], fuzzyMatch: false } },
    { name: 'a missing blank answer is empty',
      change: { type: 'fill_blank' as const, front: '__ __', blankAnswers: ['x'], fuzzyMatch: true, fuzzyDistance: undefined },
      payload: { type: 'fill_blank', front: '__ __', back: '', tags: [],
        blanks: [{ answer: 'x', alternatives: [] }, { answer: '', alternatives: [] }], fuzzyMatch: true, fuzzyDistance: 1 } },
    { name: 'free text: an empty box saves no accepted answers',
      change: { type: 'free_text' as const, freeText: '', fuzzyMatch: false, fuzzyDistance: 3 },
      payload: { type: 'free_text', front: 'Front', back: '', tags: [], freeTextAnswers: [], fuzzyMatch: false } },
    { name: 'free text: one answer per line, blank lines dropped, distance with near matches',
      change: { type: 'free_text' as const, freeText: ' one \n\n two\r\n', fuzzyMatch: true, fuzzyDistance: 2 },
      payload: { type: 'free_text', front: 'Front', back: '', tags: [], freeTextAnswers: ['one', 'two'], fuzzyMatch: true, fuzzyDistance: 2 } },
    { name: 'numeric: an empty tolerance sends 0',
      change: { type: 'numeric' as const, numericAnswer: 42, tolerance: undefined },
      payload: { type: 'numeric', front: 'Front', back: '', tags: [], numericAnswer: 42, numericTolerance: 0 } },
  ])('$name', ({ change, payload }) => {
    expect(cardPayload(values(change))).toEqual(payload);
  });
});

describe('validateCard', () => {
  it.each([
    { name: 'an empty front', change: { front: '   ' }, errors: { front: 'Front is required.' } },
    { name: 'two empty choices and one filled', change: { type: 'multiple_choice' as const, choices: [choice(''), choice(' '), choice('A', true)] },
      errors: { choices: 'Add at least 2 choices.' } },
    { name: 'filled choices with none correct', change: { type: 'multiple_choice' as const, choices: [choice('A'), choice('B')] },
      errors: { choices: 'Mark at least one choice correct.' } },
    { name: 'a front whose underscores stand alone has no blank', change: { type: 'fill_blank' as const, front: 'a _ b _' },
      errors: { front: 'Type two underscores (__) in the front where the blank goes.' } },
    { name: 'only the first empty blank is reported', change: { type: 'fill_blank' as const, front: '__ __ __', blankAnswers: ['a', ' ', ''] },
      errors: { blankAnswers: 'Blank 2 needs an answer.' } },
    { name: 'a distance past 5', change: { type: 'free_text' as const, fuzzyMatch: true, fuzzyDistance: 6 }, errors: { fuzzyDistance: 'Between 1 and 5' } },
    { name: 'a distance of 5', change: { type: 'free_text' as const, fuzzyMatch: true, fuzzyDistance: 5 }, errors: {} },
    { name: 'a distance ignored with near matches off', change: { type: 'free_text' as const, fuzzyMatch: false, fuzzyDistance: 0 }, errors: {} },
    { name: 'numeric without an answer', change: { type: 'numeric' as const, numericAnswer: undefined }, errors: { numericAnswer: 'Numeric cards need an answer.' } },
    { name: 'a negative tolerance', change: { type: 'numeric' as const, numericAnswer: 1, tolerance: -1 }, errors: { tolerance: 'At least 0' } },
  ])('$name', ({ change, errors }) => {
    expect(validateCard(values(change))).toEqual(errors);
  });
});

describe('withEntry', () => {
  it('pads with empty strings before setting an entry past the end', () => {
    expect(withEntry(['a'], 3, 'd')).toEqual(['a', '', '', 'd']);
    expect(withEntry(['a', 'b'], 0, 'z')).toEqual(['z', 'b']);
  });
});
