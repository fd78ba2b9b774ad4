import type { FeedbackCategory, FeedbackStatus } from './feedback-requests';

export const MAX_MESSAGE = 5000;

export const CATEGORY_LABELS: Record<FeedbackCategory, string> = {
  bug: 'Bug report',
  feature_idea: 'Feature idea',
  general: 'General',
  poll_item: 'Poll proposal',
};

/** The categories the form offers, each with its hint. */
export const OFFERED_CATEGORIES: readonly { value: FeedbackCategory; hint: string }[] = [
  { value: 'bug', hint: 'Something is broken or behaves oddly.' },
  { value: 'feature_idea', hint: 'Something you would like Morvantile to do.' },
  { value: 'general', hint: 'Anything else on your mind.' },
];

export const STATUS_LABELS: Record<FeedbackStatus, string> = { new: 'New', reviewed: 'Reviewed', archived: 'Archived' };

/** The category a query names, when the form offers it; else `general`. */
export function offeredCategory(value: string | undefined): FeedbackCategory {
  return OFFERED_CATEGORIES.some((c) => c.value === value) ? (value as FeedbackCategory) : 'general';
}

/** The message's problem, or null: required, at most 5000 characters. */
export function messageProblem(message: string): string | null {
  const text = message.trim();
  if (!text) return 'Write a message';
  if ([...text].length > MAX_MESSAGE) return `Keep it under ${MAX_MESSAGE} characters`;
  return null;
}
