import { blankCount } from './blank-slots';
import type { Card, CardType } from './card-types';
import type { components } from '../lib/core/api/generated/schema';

export type CardPayload = components['schemas']['CardPayload'];

/** The form's own model: the fields of all five types at once, so switching type loses nothing. */
export type CardFormValues = {
  type: CardType;
  front: string;
  back: string;
  tags: string[];
  boolAnswer: boolean;
  choices: { id: string; text: string; correct: boolean }[];
  blankAnswers: string[];
  blankAlts: string[];
  freeText: string;
  numericAnswer: number | undefined;
  tolerance: number | undefined;
  fuzzyMatch: boolean;
  fuzzyDistance: number | undefined;
};

export function newCardValues(): CardFormValues {
  return {
    type: 'true_false',
    front: '',
    back: '',
    tags: [],
    boolAnswer: true,
    choices: [
      { id: crypto.randomUUID(), text: '', correct: true },
      { id: crypto.randomUUID(), text: '', correct: false },
    ],
    blankAnswers: [],
    blankAlts: [],
    freeText: '',
    numericAnswer: undefined,
    tolerance: 0,
    fuzzyMatch: false,
    fuzzyDistance: 1,
  };
}

export function cardValues(card: Card): CardFormValues {
  const blanks = [...card.blanks].sort((a, b) => a.position - b.position);
  return {
    type: card.type,
    front: card.front,
    back: card.back,
    tags: card.tags.map((tag) => tag.name),
    boolAnswer: card.boolAnswer ?? true,
    choices: [...card.choices].sort((a, b) => a.position - b.position).map((c) => ({ id: c.id, text: c.text, correct: c.isCorrect })),
    blankAnswers: blanks.map((blank) => blank.answer),
    blankAlts: blanks.map((blank) => blank.alternatives.join(', ')),
    freeText: card.freeTextAnswers.join('\n'),
    numericAnswer: card.numericAnswer ?? undefined,
    tolerance: card.numericTolerance,
    fuzzyMatch: card.fuzzyMatch,
    fuzzyDistance: card.fuzzyDistance,
  };
}

const filledChoices = (values: CardFormValues) => values.choices.filter((choice) => choice.text.trim() !== '');

function fuzzyFields(values: CardFormValues): Pick<CardPayload, 'fuzzyMatch' | 'fuzzyDistance'> {
  return values.fuzzyMatch ? { fuzzyMatch: true, fuzzyDistance: values.fuzzyDistance ?? 1 } : { fuzzyMatch: false };
}

/** What the form sends: the common fields and the current type's answer fields. */
export function cardPayload(values: CardFormValues): CardPayload {
  const payload: CardPayload = {
    type: values.type,
    front: values.front.trim(),
    back: values.back,
    tags: [...new Set(values.tags)],
  };
  switch (values.type) {
    case 'true_false':
      return { ...payload, boolAnswer: values.boolAnswer };
    case 'multiple_choice':
      return { ...payload, choices: filledChoices(values).map((choice) => ({ text: choice.text.trim(), isCorrect: choice.correct })) };
    case 'fill_blank': {
      const blanks = Array.from({ length: blankCount(values.front) }, (_, n) => ({
        answer: (values.blankAnswers[n] ?? '').trim(),
        alternatives: (values.blankAlts[n] ?? '').split(',').map((piece) => piece.trim()).filter((piece) => piece !== ''),
      }));
      return { ...payload, blanks, ...fuzzyFields(values) };
    }
    case 'free_text':
      return {
        ...payload,
        freeTextAnswers: values.freeText.split(/\r?\n/).map((line) => line.trim()).filter((line) => line !== ''),
        ...fuzzyFields(values),
      };
    case 'numeric':
      return {
        ...payload,
        ...(values.numericAnswer === undefined ? {} : { numericAnswer: values.numericAnswer }),
        numericTolerance: values.tolerance ?? 0,
      };
  }
}

export type CardFormErrors = Partial<Record<'front' | 'choices' | 'blankAnswers' | 'fuzzyDistance' | 'numericAnswer' | 'tolerance', string>>;

/** The form's rules, the first failure per field. */
export function validateCard(values: CardFormValues): CardFormErrors {
  const errors: CardFormErrors = {};
  if (values.front.trim() === '') errors.front = 'Front is required.';
  if (values.type === 'multiple_choice') {
    const filled = filledChoices(values);
    if (filled.length < 2) errors.choices = 'Add at least 2 choices.';
    else if (!filled.some((choice) => choice.correct)) errors.choices = 'Mark at least one choice correct.';
  }
  if (values.type === 'fill_blank') {
    const blanks = blankCount(values.front);
    if (blanks === 0) errors.front ??= 'Type two underscores (__) in the front where the blank goes.';
    for (let n = 0; n < blanks; n += 1) {
      if ((values.blankAnswers[n] ?? '').trim() === '') {
        errors.blankAnswers = `Blank ${n + 1} needs an answer.`;
        break;
      }
    }
  }
  const fuzzy = values.type === 'fill_blank' || values.type === 'free_text';
  if (fuzzy && values.fuzzyMatch) {
    const distance = values.fuzzyDistance;
    if (distance === undefined || Number.isNaN(distance) || distance < 1 || distance > 5) errors.fuzzyDistance = 'Between 1 and 5';
  }
  if (values.type === 'numeric') {
    if (values.numericAnswer === undefined || Number.isNaN(values.numericAnswer)) errors.numericAnswer = 'Numeric cards need an answer.';
    if (values.tolerance !== undefined && values.tolerance < 0) errors.tolerance = 'At least 0';
  }
  return errors;
}

/** A list with `index` set, padded with empty strings first when it is shorter. */
export function withEntry(list: readonly string[], index: number, value: string): string[] {
  const next = [...list];
  while (next.length < index) next.push('');
  next[index] = value;
  return next;
}
