import { createSignal } from 'solid-js';
import type { ConfirmationQuestion } from '../../lib/core/data/delete-texts';

export type Question = ConfirmationQuestion;

type Pending = { question: Question; answer: (confirmed: boolean) => void };

const [pending, setPending] = createSignal<Pending | null>(null);
export { pending as pendingQuestion };

/**
 * Asks one question in the shared confirmation dialog. Asking while another
 * question is open answers that one with false.
 */
export function ask(question: Question): Promise<boolean> {
  pending()?.answer(false);
  return new Promise((resolve) => {
    const entry: Pending = {
      question,
      answer(confirmed) {
        if (pending() === entry) setPending(null);
        resolve(confirmed);
      },
    };
    setPending(entry);
  });
}

export const LEAVE_QUESTION: Question = {
  title: 'Leave this page?',
  body: 'Your changes are not saved.',
  confirm: 'Leave without saving',
  cancel: 'Stay',
};
