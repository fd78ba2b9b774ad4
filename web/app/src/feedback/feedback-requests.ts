import { api } from '../lib/core/api/client';
import type { components } from '../lib/core/api/generated/schema';
import { PAGE_SIZE, type Page } from '../lib/core/api/paging';
import { ApiRequestError } from '../lib/core/api/api-request-error';
import { cachedRead } from '../lib/core/data/cached-read';
import { mutation } from '../lib/core/data/mutation';

export type Feedback = components['schemas']['Feedback'];
export type FeedbackThread = components['schemas']['FeedbackThread'];
export type FeedbackCategory = components['schemas']['FeedbackCategory'];
export type FeedbackStatus = components['schemas']['FeedbackStatus'];

export const ALL_FEEDBACK_KEYS = ['feedback:list', 'feedback:mine', 'feedback:thread', 'feedback:unread'] as const;
const SEEN_KEYS = ['feedback:list', 'feedback:mine', 'feedback:unread'] as const;

const paged = (cursor: string | undefined) => ({ limit: PAGE_SIZE, ...(cursor === undefined ? {} : { cursor }) });

export const myFeedback = cachedRead(
  'feedback:mine',
  (cursor: string | undefined) => api.listMyFeedback({ query: paged(cursor) }) as Promise<Page<Feedback>>,
);

export type InboxFilter = {
  status?: 'new' | 'reviewed' | 'archived' | 'all';
  category?: FeedbackCategory;
  standalone?: boolean;
  pollId?: string;
  pollItemId?: string;
};

export const inboxFeedback = cachedRead(
  'feedback:list',
  (filter: InboxFilter, cursor: string | undefined) =>
    api.listInboxFeedback({ query: { ...filter, ...paged(cursor) } }) as Promise<Page<Feedback>>,
);

export const feedbackThread = cachedRead(
  'feedback:thread',
  (feedbackId: string) => api.getFeedbackThread({ path: { feedbackId } }) as Promise<FeedbackThread>,
);

/** A failed read with an API error counts as nothing unread. */
export const unreadFeedback = cachedRead('feedback:unread', async () => {
  try {
    return (await api.feedbackUnreadCount({})) as { mine: number; inbox: number };
  } catch (error) {
    if (error instanceof ApiRequestError) return { mine: 0, inbox: 0 };
    throw error;
  }
});

export type FeedbackDraft = { category?: FeedbackCategory; app?: string; message: string; pollItemId?: string };

export const sendFeedback = mutation(
  (draft: FeedbackDraft) => api.sendFeedback({ body: draft as components['schemas']['FeedbackCreate'] }) as Promise<Feedback>,
  (_result, [draft]) => (draft.pollItemId ? [...ALL_FEEDBACK_KEYS, 'polls:current'] : [...ALL_FEEDBACK_KEYS]),
);

export const replyToFeedback = mutation(
  (feedbackId: string, message: string) => api.replyToFeedback({ path: { feedbackId }, body: { message } }),
  [...ALL_FEEDBACK_KEYS],
);

export const markFeedbackSeen = mutation(
  async (feedbackId: string, seen: boolean) => {
    await (seen ? api.markFeedbackSeen({ path: { feedbackId } }) : api.markFeedbackUnseen({ path: { feedbackId } }));
  },
  [...SEEN_KEYS],
);

export const setFeedbackStatus = mutation(
  (feedbackId: string, status: FeedbackStatus) => api.setFeedbackStatus({ path: { feedbackId }, body: { status } }),
  ['feedback:list', 'feedback:thread'],
);
