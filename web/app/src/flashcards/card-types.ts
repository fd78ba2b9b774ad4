import type { components } from '../lib/core/api/generated/schema';

export type Card = components['schemas']['Card'];
export type CardSummary = components['schemas']['CardSummary'];
export type CardType = components['schemas']['CardType'];
export type CardTag = components['schemas']['CardTag'];
export type FlashcardTag = components['schemas']['FlashcardTag'];
export type StudyStats = components['schemas']['StudyStats'];
export type ReviewResponse = components['schemas']['ReviewResponse'];
export type ReviewResult = components['schemas']['ReviewResult'];

/** The five card types with the labels their badges show. */
export const CARD_TYPES: readonly { type: CardType; label: string }[] = [
  { type: 'true_false', label: 'True/False' },
  { type: 'multiple_choice', label: 'Choice' },
  { type: 'fill_blank', label: 'Blank' },
  { type: 'free_text', label: 'Text' },
  { type: 'numeric', label: 'Number' },
];

export function typeLabel(type: CardType): string {
  return CARD_TYPES.find((entry) => entry.type === type)?.label ?? type;
}
