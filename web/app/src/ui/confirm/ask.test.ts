import { describe, expect, it } from 'vitest';
import { ask, pendingQuestion } from './ask';

const question = (title: string) => ({ title, body: 'b', confirm: 'Yes', cancel: 'No' });

describe('asking a question', () => {
  it('answers an open question with false when a new one is asked, and keeps the new one open', async () => {
    const first = ask(question('first'));
    const second = ask(question('second'));
    await expect(first).resolves.toBe(false);
    expect(pendingQuestion()?.question.title).toBe('second');
    pendingQuestion()!.answer(true);
    await expect(second).resolves.toBe(true);
    expect(pendingQuestion()).toBeNull();
  });
});
