import type { Poll, PollWrite } from './poll-requests';

export const MAX_PROPOSALS = 50;

export type ProposalDraft = { key: string; title: string; description: string };
export type PollDraft = { title: string; description: string; closes: string; items: ProposalDraft[] };
export type PollDraftErrors = { title?: string; closes?: string; items?: string; itemTitles: Record<string, string> };

let keys = 0;
export const newProposal = (title = '', description = ''): ProposalDraft => ({ key: `p${++keys}`, title, description });

/** A new form starts with two empty proposals. */
export const emptyDraft = (): PollDraft => ({ title: '', description: '', closes: '', items: [newProposal(), newProposal()] });

/** `datetime-local` text in this device's zone for an instant, and back. */
export function localInput(instant: string | null | undefined): string {
  if (!instant) return '';
  const at = new Date(instant);
  const pad = (n: number) => String(n).padStart(2, '0');
  return `${at.getFullYear()}-${pad(at.getMonth() + 1)}-${pad(at.getDate())}T${pad(at.getHours())}:${pad(at.getMinutes())}`;
}

export function draftOf(poll: Poll): PollDraft {
  return {
    title: poll.title,
    description: poll.description,
    closes: localInput(poll.endDate),
    items: poll.items.map((item) => newProposal(item.title, item.description)),
  };
}

/** The problems of a draft, and what it sends when there are none. */
export function checkDraft(draft: PollDraft, now = new Date()): { errors: PollDraftErrors; body: PollWrite | null } {
  const errors: PollDraftErrors = { itemTitles: {} };
  const title = draft.title.trim();
  if (!title) errors.title = 'Give the poll a title.';
  let endDate: string | null = null;
  if (draft.closes.trim()) {
    const at = new Date(draft.closes);
    if (Number.isNaN(at.getTime())) errors.closes = 'Enter a valid date and time.';
    else if (at <= now) errors.closes = 'Must be in the future.';
    else endDate = at.toISOString();
  }
  if (draft.items.length > MAX_PROPOSALS) errors.items = `At most ${MAX_PROPOSALS} proposals.`;
  for (const item of draft.items) if (!item.title.trim()) errors.itemTitles[item.key] = 'Every proposal needs a title.';
  const failed = errors.title || errors.closes || errors.items || Object.keys(errors.itemTitles).length > 0;
  if (failed) return { errors, body: null };
  return {
    errors,
    body: {
      title,
      description: draft.description.trim(),
      endDate,
      items: draft.items.map((item) => ({ title: item.title.trim(), description: item.description.trim() })),
    },
  };
}
