import { describe, expect, it, vi } from 'vitest';
import { createRoot } from 'solid-js';
import type { Card } from './card-types';
import { createReviewSession, sessionAccuracy } from './review-session';

const card = (id: string) => ({ id, type: 'free_text' }) as Card;

describe('createReviewSession', () => {
  it('keeps the card and its attempt id after a failed rating, and counts it once when it succeeds', async () => {
    await createRoot(async (dispose) => {
      const submit = vi.fn()
        .mockRejectedValueOnce(new Error('Network down'))
        .mockResolvedValueOnce({ correct: true })
        .mockResolvedValueOnce({ correct: false });
      const review = createReviewSession({ readQueue: async () => [card('a'), card('b')], submit });
      await review.load(false);
      await review.rate(3, { kind: 'self' }, 10, false);
      expect(review.error()).toBe('Network down');
      expect(review.session()).toMatchObject({ index: 0, attempted: 0, correct: 0 });
      await review.rate(3, { kind: 'self' }, 12, true);
      expect(submit.mock.calls[1]![0].attemptId).toBe(submit.mock.calls[0]![0].attemptId);
      expect(submit.mock.calls[1]![0].grind).toBe(true);
      expect(review.session()).toMatchObject({ index: 1, attempted: 1, correct: 1 });
      await review.rate(1, { kind: 'self' }, 5, false);
      expect(submit.mock.calls[2]![0].attemptId).not.toBe(submit.mock.calls[0]![0].attemptId);
      expect(review.current()).toBeUndefined();
      expect(sessionAccuracy(review.session()!)).toBe(50);
      dispose();
    });
  });

  it('sends a rating pressed twice while one is in flight once', async () => {
    await createRoot(async (dispose) => {
      let finish!: (value: { correct: boolean }) => void;
      const submit = vi.fn(() => new Promise<{ correct: boolean }>((resolve) => (finish = resolve)));
      const review = createReviewSession({ readQueue: async () => [card('a')], submit: submit as never });
      await review.load(false);
      const first = review.rate(3, { kind: 'self' }, 1, false);
      await review.rate(3, { kind: 'self' }, 1, false);
      finish({ correct: true });
      await first;
      expect(submit).toHaveBeenCalledTimes(1);
      dispose();
    });
  });

  it('ignores an outdated load and shows the empty state for an empty queue', async () => {
    await createRoot(async (dispose) => {
      const answers = [new Promise<Card[]>((resolve) => setTimeout(() => resolve([card('old')]), 20)), Promise.resolve([] as Card[])];
      const review = createReviewSession({ readQueue: () => answers.shift()!, submit: vi.fn() });
      const slow = review.load(false);
      await review.load(true);
      await slow;
      expect(review.state()).toBe('empty');
      expect(review.session()).toBeNull();
      dispose();
    });
  });
});

describe('sessionAccuracy', () => {
  it.each([
    { attempted: 0, correct: 0, accuracy: 0 },
    { attempted: 3, correct: 2, accuracy: 67 },
    { attempted: 8, correct: 1, accuracy: 13 },
  ])('$correct of $attempted', ({ attempted, correct, accuracy }) => expect(sessionAccuracy({ attempted, correct })).toBe(accuracy));
});
