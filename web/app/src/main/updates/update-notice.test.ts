import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { toastRegion } from '../../lib/core/toasts/toast-store';
import { registerNoteSavesSettler, registerUploadsCheck } from './pending-work';
import { showUpdateNotice } from './update-notice';

const notices = toastRegion('app-notice');
const pressAction = () => notices.press(notices.current()!, 'action') as Promise<void>;

describe('update notices', () => {
  const cleanups: Array<() => void> = [];
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => {
    cleanups.splice(0).forEach((undo) => undo());
    const shown = notices.current();
    if (shown) notices.dismiss(shown);
    vi.useRealTimers();
  });

  it('replaces the current notice with the newest', () => {
    showUpdateNotice('A new version is ready.', 'Update', () => undefined);
    showUpdateNotice('The update could not be installed.', 'Try again', () => undefined);
    expect([notices.current()?.message.text, notices.waiting()]).toEqual(['The update could not be installed.', 0]);
  });

  it('refuses while uploads run and keeps the same action for later', async () => {
    let uploading = true;
    cleanups.push(registerUploadsCheck(() => uploading));
    const run = vi.fn();
    showUpdateNotice('A new version is ready.', 'Update', run);
    await pressAction();
    expect(notices.current()?.message.text).toBe('Files are still uploading. Update when they finish.');
    expect(run).not.toHaveBeenCalled();
    uploading = false;
    await pressAction();
    expect(run).toHaveBeenCalledOnce();
  });

  it('waits for pending note saves, but no longer than 10 seconds', async () => {
    cleanups.push(registerNoteSavesSettler(() => new Promise(() => undefined)));
    const run = vi.fn();
    showUpdateNotice('A new version is ready.', 'Update', run);
    const pressed = pressAction();
    await vi.advanceTimersByTimeAsync(9_999);
    expect(run).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1);
    await pressed;
    expect(run).toHaveBeenCalledOnce();
  });

  it('runs at once when the saves settle, even when one of them failed', async () => {
    cleanups.push(registerNoteSavesSettler(() => Promise.reject(new Error('offline'))));
    cleanups.push(registerNoteSavesSettler(() => Promise.resolve()));
    const run = vi.fn();
    showUpdateNotice('A new version is ready.', 'Update', run);
    await pressAction();
    expect(run).toHaveBeenCalledOnce();
  });
});
