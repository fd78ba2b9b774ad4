import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { toastRegion } from '../../lib/core/toasts/toast-store';
import { pendingQuestion } from '../../ui/confirm/ask';
import { registerUploadsCheck } from '../updates/pending-work';
import { installShellStandIn } from './shell-stand-in.test-support';
import { showUpdatePrompt } from './update-prompt';

const notices = toastRegion('app-notice');
const noticeText = () => notices.current()?.message.text;
const noticeAction = () => notices.current()?.message.action?.label;
const press = () => notices.press(notices.current()!, 'action') as Promise<void>;

const cleanups: Array<() => void> = [];
afterEach(() => {
  cleanups.splice(0).forEach((undo) => undo());
  const current = notices.current();
  if (current) notices.dismiss(current);
});

/** The shell's answers to install_update, one per call; pagehide events are recorded among the calls. */
function shellWithInstall(...answers: Array<'restart' | 'fail'>) {
  const stand = installShellStandIn({
    install_update: () => (answers.shift() === 'fail' ? Promise.reject('the package is gone') : null),
  });
  const onHide = () => stand.calls.push('pagehide');
  window.addEventListener('pagehide', onHide);
  cleanups.push(() => window.removeEventListener('pagehide', onHide));
  return stand;
}

describe('the desktop update prompt', () => {
  beforeEach(() => showUpdatePrompt());

  it('offers the update', () => {
    expect([noticeText(), noticeAction()]).toEqual(['A new version is ready.', 'Update']);
  });

  it('saves pending work before asking the shell to install', async () => {
    const stand = shellWithInstall('restart');
    await press();
    expect(stand.calls).toEqual(['pagehide', 'install_update']);
  });

  it('does not install while a file uploads', async () => {
    const stand = shellWithInstall('restart');
    cleanups.push(registerUploadsCheck(() => true));
    await press();
    expect(noticeText()).toBe('Files are still uploading. Update when they finish.');
    expect(stand.calls).toEqual([]);
  });

  it('offers the update again when the person stays on the page', async () => {
    const stand = shellWithInstall('restart');
    const keepChanges = (event: Event) => event.preventDefault();
    window.addEventListener('beforeunload', keepChanges);
    cleanups.push(() => window.removeEventListener('beforeunload', keepChanges));
    const pressed = press();
    await vi.waitFor(() => expect(pendingQuestion()?.question.title).toBe('Leave this page?'));
    pendingQuestion()!.answer(false);
    await pressed;
    expect([noticeText(), noticeAction()]).toEqual(['A new version is ready.', 'Update']);
    expect(stand.calls).toEqual([]);
  });

  it('says when installing failed, and "Try again" runs the whole step again', async () => {
    const stand = shellWithInstall('fail', 'restart');
    await press();
    expect([noticeText(), noticeAction()]).toEqual(['The update could not be installed.', 'Try again']);
    await press();
    expect(stand.calls).toEqual(['pagehide', 'install_update', 'pagehide', 'install_update']);
    expect(noticeText()).toBeUndefined();
  });
});
