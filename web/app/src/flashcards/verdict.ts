import type { ReviewResponse } from './card-types';

export type Verdict = 'correct' | 'incorrect' | 'self_graded';

/** The card members the verdict reads. */
export type GradedCard = {
  type: string;
  boolAnswer?: boolean | null;
  numericAnswer?: number | null;
  numericTolerance?: number;
  freeTextAnswers?: string[];
  fuzzyMatch?: boolean;
  fuzzyDistance?: number;
  choices?: { id: string; isCorrect: boolean; position: number }[];
  blanks?: { position: number; answer: string; alternatives: string[] }[];
};

/** Trimmed, lower case, every run of white space as one space. */
export function normaliseAnswer(text: string): string {
  return text.trim().toLowerCase().replace(/\s+/gu, ' ');
}

/** Levenshtein distance over code points. */
export function editDistance(a: string, b: string): number {
  const x = [...a];
  const y = [...b];
  let row = Array.from({ length: y.length + 1 }, (_, j) => j);
  for (let i = 1; i <= x.length; i += 1) {
    const next = [i];
    for (let j = 1; j <= y.length; j += 1) {
      next[j] = Math.min(row[j]! + 1, next[j - 1]! + 1, row[j - 1]! + (x[i - 1] === y[j - 1] ? 0 : 1));
    }
    row = next;
  }
  return row[y.length]!;
}

/** Whether a typed answer matches any accepted one within `distance` edits. */
export function accepts(typed: string, accepted: readonly string[], distance: number): boolean {
  const given = normaliseAnswer(typed);
  const givenLength = [...given].length;
  return accepted.some((answer) => {
    const expected = normaliseAnswer(answer);
    if (Math.abs([...expected].length - givenLength) > distance) return false;
    return distance === 0 ? given === expected : editDistance(given, expected) <= distance;
  });
}

const allowedDistance = (card: GradedCard) => (card.fuzzyMatch ? (card.fuzzyDistance ?? 1) : 0);

// Decimal answers are not exact in binary (0.4 - 0.3 is a hair above 0.1),
// so the comparison allows a few units in the last place.
function withinTolerance(value: number, answer: number, tolerance: number): boolean {
  const slack = 1e-9 * Math.max(1, Math.abs(answer), Math.abs(tolerance));
  return Math.abs(value - answer) <= tolerance + slack;
}

/** Whether each blank (in position order) accepts the value at its index. */
export function blankResults(card: GradedCard, values: readonly string[]): boolean[] {
  const blanks = [...(card.blanks ?? [])].sort((a, b) => a.position - b.position);
  return blanks.map((blank, i) => accepts(values[i] ?? '', [blank.answer, ...blank.alternatives], allowedDistance(card)));
}

/** The page's own grading of a response; the same rules as the server's. */
export function verdictOf(card: GradedCard, response: ReviewResponse): Verdict {
  const of = (correct: boolean): Verdict => (correct ? 'correct' : 'incorrect');
  switch (card.type) {
    case 'true_false':
      return response.kind === 'bool' && typeof card.boolAnswer === 'boolean' ? of(response.value === card.boolAnswer) : 'self_graded';
    case 'multiple_choice': {
      if (response.kind !== 'choices') return 'self_graded';
      const correct = (card.choices ?? []).filter((choice) => choice.isCorrect).map((choice) => choice.id).sort();
      const picked = [...new Set(response.choiceIds ?? [])].sort();
      return of(correct.length > 0 && correct.length === picked.length && correct.every((id, i) => id === picked[i]));
    }
    case 'fill_blank':
      return response.kind === 'blanks' ? of(blankResults(card, response.values ?? []).every(Boolean)) : 'self_graded';
    case 'free_text': {
      const accepted = card.freeTextAnswers ?? [];
      if (response.kind !== 'text' || accepted.length === 0) return 'self_graded';
      return of(accepts(String(response.value ?? ''), accepted, allowedDistance(card)));
    }
    case 'numeric':
      return response.kind === 'number' && typeof card.numericAnswer === 'number'
        ? of(withinTolerance(Number(response.value), card.numericAnswer, card.numericTolerance ?? 0))
        : 'self_graded';
    default:
      return 'self_graded';
  }
}

/** The rating the result view emphasises: Good for correct, Again for incorrect, none when self-graded. */
export function suggestedRating(verdict: Verdict): 1 | 3 | null {
  return verdict === 'correct' ? 3 : verdict === 'incorrect' ? 1 : null;
}
