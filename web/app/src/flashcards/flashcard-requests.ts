import { api } from '../lib/core/api/client';
import { orMissing } from '../lib/core/api/or-missing';
import type { Page } from '../lib/core/api/paging';
import { cachedRead } from '../lib/core/data/cached-read';
import { mutation } from '../lib/core/data/mutation';
import type { CardPayload } from './card-form-values';
import type { Card, CardSummary, FlashcardTag, ReviewResponse, ReviewResult, StudyStats } from './card-types';

/** Every card or tag write refreshes these. */
export const FLASHCARD_KEYS = ['flashcards:cards', 'flashcards:card-detail', 'flashcards:tags', 'flashcards:stats', 'flashcards:queue'] as const;
/** A rating can also change goal progress and the day's schedule. */
const RATING_KEYS = ['flashcards:queue', 'flashcards:stats', 'goals:list', 'goals:goal', 'goals:series', 'schedule:occurrences', 'schedule:today'] as const;

export const CARD_PAGE_SIZE = 50;
export const TAG_PAGE_SIZE = 50;
export const TAG_SEARCH_SIZE = 20;

export type CardFilter = { tagId?: string; q?: string; includeArchived: boolean };

export const cardPage = cachedRead('flashcards:cards', (filter: CardFilter, cursor: string | undefined) =>
  api.listCards({
    query: {
      ...(filter.tagId ? { tagId: filter.tagId } : {}),
      ...(filter.q ? { q: filter.q } : {}),
      includeArchived: filter.includeArchived,
      limit: CARD_PAGE_SIZE,
      ...(cursor === undefined ? {} : { cursor }),
    },
  }) as Promise<Page<CardSummary>>,
);

/** One card, or undefined when it no longer exists. */
export const cardDetail = cachedRead('flashcards:card-detail', (cardId: string) =>
  orMissing(api.getCard({ path: { cardId } }) as Promise<Card>),
);

export const tagPage = cachedRead('flashcards:tags', (q: string, limit: number, cursor: string | undefined) =>
  api.listTags({ query: { ...(q ? { q } : {}), limit, ...(cursor === undefined ? {} : { cursor }) } }) as Promise<Page<FlashcardTag>>,
);

/** The tag search of pickers: the first page of 20 matching tags. */
export const tagSearch = (q: string) => tagPage(q, TAG_SEARCH_SIZE, undefined);

export const studyStats = cachedRead('flashcards:stats', () => api.getStudyStats({}) as Promise<StudyStats>);

export const reviewQueue = cachedRead('flashcards:queue', (tagId: string | undefined) =>
  api.getReviewQueue({ query: tagId ? { tagId } : {} }) as Promise<Card[]>,
);

export const saveCard = mutation(
  (cardId: string | undefined, payload: CardPayload) =>
    (cardId ? api.updateCard({ path: { cardId }, body: payload }) : api.createCard({ body: payload })) as Promise<Card>,
  [...FLASHCARD_KEYS],
);
export const deleteCard = mutation(async (cardId: string) => void (await api.deleteCard({ path: { cardId } })), [...FLASHCARD_KEYS]);
export const archiveCard = mutation(async (cardId: string) => void (await api.archiveCard({ path: { cardId } })), [...FLASHCARD_KEYS]);
export const restoreCard = mutation(async (cardId: string) => void (await api.restoreCard({ path: { cardId } })), [...FLASHCARD_KEYS]);

export const createTag = mutation(
  async (name: string, color: string | null) => void (await api.createTag({ body: { name, ...(color ? { color } : {}) } })),
  [...FLASHCARD_KEYS],
);
export const updateTag = mutation(
  async (tagId: string, change: { name?: string; color?: string | null }) => void (await api.updateTag({ path: { tagId }, body: change })),
  [...FLASHCARD_KEYS],
);
export const deleteTag = mutation(async (tagId: string) => void (await api.deleteTag({ path: { tagId } })), [...FLASHCARD_KEYS]);

export type Rating = { mode: 'scheduled' | 'grind'; rating: number; response: ReviewResponse; durationMs: number; attemptId: string };

export const submitRating = mutation(
  (cardId: string, rating: Rating) => api.submitReview({ path: { cardId }, body: rating }) as Promise<ReviewResult>,
  [...RATING_KEYS],
);
