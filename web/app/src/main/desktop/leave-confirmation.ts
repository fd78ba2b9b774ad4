/**
 * Asks whether the page may go away now (before an update restarts it):
 * first about running uploads, then, when some part of the page holds unsaved
 * changes (it cancels `beforeunload`), about leaving them.
 */
import { ask, LEAVE_QUESTION, type Question } from '../../ui/confirm/ask';
import { uploadsInProgress } from '../updates/pending-work';

const STOP_UPLOADS_QUESTION: Question = {
  title: 'Stop the uploads in progress?',
  body: 'Files not yet uploaded are left out.',
  confirm: 'Stop uploads',
  cancel: 'Keep uploading',
};

/** Resolves to true when the page may leave. */
export async function confirmLeave(): Promise<boolean> {
  if (uploadsInProgress() && !(await ask(STOP_UPLOADS_QUESTION))) return false;
  const beforeUnload = new Event('beforeunload', { cancelable: true });
  window.dispatchEvent(beforeUnload);
  if (!beforeUnload.defaultPrevented) return true;
  return ask(LEAVE_QUESTION);
}
