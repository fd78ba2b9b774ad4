import { api } from '../lib/core/api/client';
import type { components } from '../lib/core/api/generated/schema';
import { PAGE_SIZE, type Page } from '../lib/core/api/paging';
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

export const currentPoll = cachedRead('polls:current', () => api.getCurrentPoll({}) as Promise<CurrentPoll>);

export const pollList = cachedRead(
  'polls:list',
  (status: PollStatus, cursor: string | undefined) =>
    api.listPolls({ query: { status, limit: PAGE_SIZE, ...(cursor === undefined ? {} : { cursor }) } }) as Promise<Page<Poll>>,
);

export const pollRead = cachedRead('polls:poll', (pollId: string) => api.getPoll({ path: { pollId } }) as Promise<Poll>);

export const pollResults = cachedRead(
  'polls:results',
  (pollId: string) => api.getPollResults({ path: { pollId } }) as Promise<PollResults>,
);

export const saveBallot = mutation(
  (pollId: string, ballot: Ballot & { comments: Record<string, string> }) =>
    api.saveBallot({ path: { pollId }, body: ballot }) as Promise<Ballot>,
  ['polls:current', 'polls:results'],
);

export const createPoll = mutation((poll: PollWrite) => api.createPoll({ body: poll }) as Promise<Poll>, [...ALL_POLL_KEYS]);
export const updatePoll = mutation(
  (pollId: string, poll: PollWrite) => api.updatePoll({ path: { pollId }, body: poll }) as Promise<Poll>,
  [...ALL_POLL_KEYS],
);
export const deletePoll = mutation(async (pollId: string) => void (await api.deletePoll({ path: { pollId } })), [...ALL_POLL_KEYS]);
export const startPoll = mutation((pollId: string) => api.startPoll({ path: { pollId } }) as Promise<Poll>, [...ALL_POLL_KEYS]);
export const endPoll = mutation((pollId: string) => api.endPoll({ path: { pollId } }) as Promise<Poll>, [...ALL_POLL_KEYS]);
