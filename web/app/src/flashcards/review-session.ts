import { batch, createSignal } from 'solid-js';
import { errorText } from '../lib/core/api/error-text';
import type { Card, ReviewResponse, ReviewResult } from './card-types';

export type LoadState = 'loading' | 'ready' | 'empty' | 'error';
export type Session = { cards: Card[]; index: number; attempted: number; correct: number };

type Sending = { cardId: string; rating: number; response: ReviewResponse; durationMs: number; attemptId: string; grind: boolean };

/**
 * The review session of one page: the queue's cards, the current index and
 * the counts of accepted and correct ratings. Overlapping loads are settled
 * by their sequence number (the latest wins); one rating is in flight at a
 * time, and a failed rating keeps its attempt id for the next try.
 */
export function createReviewSession(deps: {
  readQueue: () => Promise<Card[]>;
  submit: (sending: Sending) => Promise<ReviewResult>;
}) {
  const [session, setSession] = createSignal<Session | null>(null);
  const [state, setState] = createSignal<LoadState>('loading');
  const [error, setError] = createSignal('');
  const [sending, setSending] = createSignal(false);
  let sequence = 0;
  let pending: { cardId: string; attemptId: string } | null = null;

  const load = async (reset: boolean) => {
    const mine = (sequence += 1);
    batch(() => {
      if (reset) setSession(null);
      setState('loading');
      setError('');
    });
    try {
      const cards = await deps.readQueue();
      if (mine !== sequence) return;
      batch(() => {
        if (cards.length === 0) {
          setSession(null);
          setState('empty');
        } else {
          setSession({ cards, index: 0, attempted: 0, correct: 0 });
          setState('ready');
        }
      });
    } catch (failure) {
      if (mine !== sequence) return;
      batch(() => {
        setError(errorText(failure));
        setState('error');
      });
    }
  };

  const current = () => {
    const s = session();
    return s && s.index < s.cards.length ? s.cards[s.index] : undefined;
  };

  const rate = async (rating: number, response: ReviewResponse, durationMs: number, grind: boolean) => {
    const card = current();
    if (!card || sending()) return;
    const attemptId = pending?.cardId === card.id ? pending.attemptId : crypto.randomUUID();
    pending = { cardId: card.id, attemptId };
    setSending(true);
    setError('');
    try {
      const result = await deps.submit({ cardId: card.id, rating, response, durationMs, attemptId, grind });
      setSession((s) => s && { ...s, index: s.index + 1, attempted: s.attempted + 1, correct: s.correct + (result.correct ? 1 : 0) });
      pending = null;
    } catch (failure) {
      setError(errorText(failure));
    } finally {
      setSending(false);
    }
  };

  return { session, state, error, sending, current, load, rate };
}

/** correct / attempted × 100 rounded, or 0 before any rating. */
export function sessionAccuracy(session: { attempted: number; correct: number }): number {
  return session.attempted > 0 ? Math.round((session.correct / session.attempted) * 100) : 0;
}
