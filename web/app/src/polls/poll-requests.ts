import { api } from '../lib/core/api/client';
import type { components } from '../lib/core/api/generated/schema';
import { PAGE_SIZE } from '../lib/core/api/paging';
import { cachedRead } from '../lib/core/data/cached-read';
import { mutation } from '../lib/core/data/mutation';

export type Poll = components['schemas']['Poll'];
export type PollItem = components['schemas']['PollItem'];
export type Ballot = components['schemas']['Ballot'];
export type CurrentPoll = components['schemas']['CurrentPoll'];
export type PollResults = components['schemas']['PollResults'];
export type PollWrite = components['schemas']['PollWrite'];
export type PollStatus = components['schemas']['PollStatus'];

const ALL_POLL_KEYS = ['polls:current', 'polls:list', 'polls:poll', 'polls:results'] as const;

export const currentPoll = cachedRead('polls:current', () => api.getCurrentPoll({}));

export const pollList = cachedRead(
  'polls:list',
  (status: PollStatus, cursor: string | undefined) =>
    api.listPolls({ query: { status, limit: PAGE_SIZE, ...(cursor === undefined ? {} : { cursor }) } }),
);

export const pollRead = cachedRead('polls:poll', (pollId: string) => api.getPoll({ path: { pollId } }));

export const pollResults = cachedRead(
  'polls:results',
  (pollId: string) => api.getPollResults({ path: { pollId } }),
);

export const saveBallot = mutation(
  (pollId: string, ballot: Ballot & { comments: Record<string, string> }) =>
    api.saveBallot({ path: { pollId }, body: ballot }),
  ['polls:current', 'polls:results'],
);

export const createPoll = mutation((poll: PollWrite) => api.createPoll({ body: poll }), [...ALL_POLL_KEYS]);
export const updatePoll = mutation(
  (pollId: string, poll: PollWrite) => api.updatePoll({ path: { pollId }, body: poll }),
  [...ALL_POLL_KEYS],
);
export const deletePoll = mutation(async (pollId: string) => void (await api.deletePoll({ path: { pollId } })), [...ALL_POLL_KEYS]);
export const startPoll = mutation((pollId: string) => api.startPoll({ path: { pollId } }), [...ALL_POLL_KEYS]);
export const endPoll = mutation((pollId: string) => api.endPoll({ path: { pollId } }), [...ALL_POLL_KEYS]);
