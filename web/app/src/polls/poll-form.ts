/// <reference types="temporal-spec/global" />
import type { Poll, PollWrite } from './poll-requests';

export const MAX_PROPOSALS = 50;

export type ProposalDraft = { key: string; title: string; description: string };
export type PollDraft = { title: string; description: string; closes: string; items: ProposalDraft[] };
export type PollDraftErrors = { title?: string; closes?: string; items?: string; itemTitles: Record<string, string> };

let keys = 0;
export const newProposal = (title = '', description = ''): ProposalDraft => ({ key: `p${++keys}`, title, description });

/** A new form starts with two empty proposals. */
export const emptyDraft = (): PollDraft => ({ title: '', description: '', closes: '', items: [newProposal(), newProposal()] });

/** `datetime-local` text of an instant in the account's time zone. */
export function localInput(instant: string | null | undefined, timeZone: string): string {
  if (!instant) return '';
  return Temporal.Instant.from(instant).toZonedDateTimeISO(timeZone).toPlainDateTime().toString({ smallestUnit: 'minute' });
}

/** The instant that `datetime-local` text names in the time zone, or null when it names none. */
export function instantOf(local: string, timeZone: string): Date | null {
  try {
    return new Date(Temporal.PlainDateTime.from(local).toZonedDateTime(timeZone).epochMilliseconds);
  } catch {
    return null;
  }
}

export function draftOf(poll: Poll, timeZone: string): PollDraft {
  return {
    title: poll.title,
    description: poll.description,
    closes: localInput(poll.endDate, timeZone),
    items: poll.items.map((item) => newProposal(item.title, item.description)),
  };
}

/** The problems of a draft, and what it sends when there are none. */
export function checkDraft(draft: PollDraft, timeZone: string, now = new Date()): { errors: PollDraftErrors; body: PollWrite | null } {
  const errors: PollDraftErrors = { itemTitles: {} };
  const title = draft.title.trim();
  if (!title) errors.title = 'Give the poll a title.';
  let endDate: string | null = null;
  if (draft.closes.trim()) {
    const at = instantOf(draft.closes.trim(), timeZone);
    if (!at) errors.closes = 'Enter a valid date and time.';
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
