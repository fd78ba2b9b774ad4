import { afterEach, describe, expect, it } from 'vitest';
import { pendingQuestion } from '../../ui/confirm/ask';
import { registerUploadsCheck } from '../updates/pending-work';
import { confirmLeave } from './leave-confirmation';

const cleanups: Array<() => void> = [];
afterEach(() => cleanups.splice(0).forEach((undo) => undo()));

function uploading() {
  cleanups.push(registerUploadsCheck(() => true));
}

function unsavedChanges() {
  const cancel = (event: Event) => event.preventDefault();
  window.addEventListener('beforeunload', cancel);
  cleanups.push(() => window.removeEventListener('beforeunload', cancel));
}

/** Waits for the dialog to ask, answers, and says which question it was. */
async function answer(confirmed: boolean): Promise<string> {
  await Promise.resolve();
  const open = pendingQuestion();
  if (!open) throw new Error('no question was asked');
  const { title, body, confirm, cancel } = open.question;
  open.answer(confirmed);
  return [title, body, confirm, cancel].join(' | ');
}

const STOP_UPLOADS = 'Stop the uploads in progress? | Files not yet uploaded are left out. | Stop uploads | Keep uploading';
const LEAVE = 'Leave this page? | Your changes are not saved. | Leave without saving | Stay';

describe('the leave confirmation', () => {
  it('answers yes at once when nothing is running or unsaved', async () => {
    await expect(confirmLeave()).resolves.toBe(true);
    expect(pendingQuestion()).toBeNull();
  });

  it('answers no when the person keeps uploading, without asking about unsaved changes', async () => {
    uploading();
    let beforeUnloadSent = false;
    const seen = () => (beforeUnloadSent = true);
    window.addEventListener('beforeunload', seen);
    cleanups.push(() => window.removeEventListener('beforeunload', seen));
    const leaving = confirmLeave();
    expect(await answer(false)).toBe(STOP_UPLOADS);
    await expect(leaving).resolves.toBe(false);
    expect(beforeUnloadSent).toBe(false);
  });

  it('asks about uploads, then about unsaved changes, and follows the second answer', async () => {
    uploading();
    unsavedChanges();
    const leaving = confirmLeave();
    expect(await answer(true)).toBe(STOP_UPLOADS);
    expect(await answer(true)).toBe(LEAVE);
    await expect(leaving).resolves.toBe(true);
  });

  it.each([
    [true, true],
    [false, false],
  ])('with unsaved changes, leaving is the answer to "Leave this page?" (%s)', async (confirmed, expected) => {
    unsavedChanges();
    const leaving = confirmLeave();
    expect(await answer(confirmed)).toBe(LEAVE);
    await expect(leaving).resolves.toBe(expected);
  });

  it('sends a cancelable beforeunload that a listener which does not cancel lets through', async () => {
    let cancelable: boolean | undefined;
    const look = (event: Event) => (cancelable = event.cancelable);
    window.addEventListener('beforeunload', look);
    cleanups.push(() => window.removeEventListener('beforeunload', look));
    await expect(confirmLeave()).resolves.toBe(true);
    expect(cancelable).toBe(true);
  });
});
