import { onCleanup } from 'solid-js';
import { commandRegistry } from '../ui/commands/app-registry';
import type { Command } from '../ui/commands/command-types';

export const RATINGS = [
  { rating: 1, label: 'Again' },
  { rating: 2, label: 'Hard' },
  { rating: 3, label: 'Good' },
  { rating: 4, label: 'Easy' },
] as const;

export type ReviewCommandContext = { rate: (rating: number) => void; canRate: () => boolean };

const RATE_COMMANDS: readonly Command[] = RATINGS.map(({ rating, label }) => ({
  id: `flashcards.rate.${label.toLowerCase()}`,
  title: `Rate ${label}`,
  category: 'Flashcards',
  scope: 'flashcards.review.answer',
  keys: [{ key: String(rating) }],
  enabled: (context) => (context as unknown as ReviewCommandContext).canRate(),
  run: ({ context }) => (context as unknown as ReviewCommandContext).rate(rating),
}));

/** While the review page is open: its module scope and "Leave the review" (Escape). */
export function useReviewCommands(leave: () => void): void {
  onCleanup(commandRegistry.defineScope({ id: 'flashcards.review', title: 'Flashcard review', kind: 'module', parent: 'app' }));
  onCleanup(commandRegistry.defineScope({ id: 'flashcards.review.answer', title: 'Flashcard answer', kind: 'region', parent: 'flashcards.review' }));
  onCleanup(commandRegistry.registerModule('flashcards.review'));
  onCleanup(commandRegistry.registerCommands([
    { id: 'flashcards.exit', title: 'Leave the review', category: 'Flashcards', scope: 'flashcards.review', keys: [{ key: 'escape' }], run: () => leave() },
    ...RATE_COMMANDS,
  ]));
}

/** Attaches the rating keys (1 to 4) to the result view of the current card. */
export function attachRatingKeys(element: HTMLElement, context: ReviewCommandContext): void {
  onCleanup(commandRegistry.registerRegion(element, 'flashcards.review.answer', { primary: true, context: context as never }));
}
