import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { toastRegion } from '../../lib/core/toasts/toast-store';
import { watchBrowserUpdates } from './watch-browser-updates';

const notices = toastRegion('app-notice');
const shown = () => notices.current()?.message;
const press = async () => {
  await notices.press(notices.current()!, 'action');
};

class FakeWorker extends EventTarget {
  readonly posted: unknown[] = [];
  postMessage(message: unknown) {
    this.posted.push(message);
  }
}

class FakeRegistration extends EventTarget {
  waiting: FakeWorker | null = null;
  installing: FakeWorker | null = null;
  active: FakeWorker | null = new FakeWorker();
  update = vi.fn(async () => undefined);

  /** A new worker is found, installs and then waits. */
  findAndInstall(worker: FakeWorker) {
    this.installing = worker;
    this.dispatchEvent(new Event('updatefound'));
    this.installing = null;
    this.waiting = worker;
    worker.dispatchEvent(new Event('statechange'));
  }
}

class FakeContainer extends EventTarget {
  controller: object | null = {};
  readonly registration = new FakeRegistration();
  readonly ready = Promise.resolve(this.registration);
  register = vi.fn(async () => this.registration);
  startMessages = vi.fn();
}

describe('the browser update watcher', () => {
  let container: FakeContainer;
  let reload: ReturnType<typeof vi.fn<() => void>>;

  beforeEach(() => {
    vi.useFakeTimers();
    container = new FakeContainer();
    reload = vi.fn<() => void>();
    Object.defineProperty(navigator, 'serviceWorker', { value: container, configurable: true });
  });
  afterEach(() => {
    const current = notices.current();
    if (current) notices.dismiss(current);
    vi.clearAllTimers();
    vi.useRealTimers();
  });

  const start = async () => {
    await watchBrowserUpdates(reload);
    await vi.advanceTimersByTimeAsync(0);
  };

  it('registers /sw.js for the whole origin and ignores a failed registration', async () => {
    await start();
    expect(container.register).toHaveBeenCalledWith('/sw.js', { scope: '/' });
    container.register.mockRejectedValueOnce(new TypeError('insecure'));
    await expect(watchBrowserUpdates(reload)).resolves.toBeUndefined();
  });

  it('registers only once the page has loaded', async () => {
    const readyState = vi.spyOn(document, 'readyState', 'get').mockReturnValue('interactive');
    const watching = watchBrowserUpdates(reload);
    await vi.advanceTimersByTimeAsync(0);
    expect(container.register).not.toHaveBeenCalled();
    readyState.mockReturnValue('complete');
    window.dispatchEvent(new Event('load'));
    await watching;
    expect(container.register).toHaveBeenCalledOnce();
    readyState.mockRestore();
  });

  it('announces each waiting worker once, and only while a worker controls the page', async () => {
    container.controller = null;
    container.registration.waiting = new FakeWorker();
    await start();
    expect(shown()).toBeUndefined();

    container.controller = {};
    const next = new FakeWorker();
    container.registration.findAndInstall(next);
    expect(shown()?.text).toBe('A new version is ready.');
    expect(shown()?.action?.label).toBe('Update');
    notices.dismiss(notices.current()!);
    next.dispatchEvent(new Event('statechange'));
    expect(shown()).toBeUndefined();

    container.registration.findAndInstall(new FakeWorker());
    expect(shown()?.text).toBe('A new version is ready.');
  });

  it('announces a worker that already waits when the page starts', async () => {
    container.registration.waiting = new FakeWorker();
    await start();
    expect(shown()?.text).toBe('A new version is ready.');
  });

  it.each([
    ['the new worker takes control', 0, true],
    ['15 seconds pass without a change of control', 15_000, false],
  ])('"Update" asks the waiting worker to take over and reloads once when %s', async (_case, wait, controlChanges) => {
    const next = new FakeWorker();
    container.registration.waiting = next;
    await start();
    await press();
    expect(next.posted).toEqual([{ type: 'skip-waiting' }]);
    await vi.advanceTimersByTimeAsync(14_999 * (wait ? 1 : 0));
    expect(reload).not.toHaveBeenCalled();
    if (controlChanges) container.dispatchEvent(new Event('controllerchange'));
    await vi.advanceTimersByTimeAsync(wait ? 1 : 20_000);
    container.dispatchEvent(new Event('controllerchange'));
    expect(reload).toHaveBeenCalledOnce();
  });

  it('"Update" reloads at once when no worker waits any more', async () => {
    container.registration.waiting = new FakeWorker();
    await start();
    container.registration.waiting = null;
    await press();
    expect(reload).toHaveBeenCalledOnce();
  });

  it('offers a reload when a worker reports the kill switch', async () => {
    await start();
    expect(container.startMessages).toHaveBeenCalled();
    container.dispatchEvent(new MessageEvent('message', { data: { type: 'something-else' } }));
    expect(shown()).toBeUndefined();
    container.dispatchEvent(new MessageEvent('message', { data: { type: 'sw-killed' } }));
    expect(shown()?.text).toBe('Morvantile was repaired.');
    await press();
    expect(reload).toHaveBeenCalledOnce();
  });

  it('looks for a new worker every hour and on becoming visible more than 15 minutes after the last look', async () => {
    let visibility = 'visible';
    vi.spyOn(document, 'visibilityState', 'get').mockImplementation(() => visibility as DocumentVisibilityState);
    const becomeVisible = () => {
      visibility = 'visible';
      document.dispatchEvent(new Event('visibilitychange'));
    };
    await start();
    const looks = container.registration.update;
    await vi.advanceTimersByTimeAsync(10 * 60_000);
    becomeVisible();
    expect(looks).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(6 * 60_000);
    becomeVisible();
    expect(looks).toHaveBeenCalledTimes(1);
    looks.mockRejectedValue(new TypeError('offline'));
    await vi.advanceTimersByTimeAsync(60 * 60_000);
    expect(looks).toHaveBeenCalledTimes(2);
    visibility = 'hidden';
    await vi.advanceTimersByTimeAsync(20 * 60_000);
    document.dispatchEvent(new Event('visibilitychange'));
    expect(looks).toHaveBeenCalledTimes(2);
  });

  it.each([
    ['when the browser is idle, within 10 seconds', true, 0],
    ['after 3 seconds without idle callbacks', false, 3_000],
  ])('asks the active worker to precache the deferred files %s', async (_case, idle, delay) => {
    const idleCallback = vi.fn((run: () => void, _options?: IdleRequestOptions) => run());
    vi.stubGlobal('requestIdleCallback', idle ? idleCallback : undefined);
    await start();
    const active = container.registration.active!;
    await vi.advanceTimersByTimeAsync(Math.max(0, delay - 1));
    expect(active.posted).toEqual(idle ? [{ type: 'precache-deferred' }] : []);
    await vi.advanceTimersByTimeAsync(1);
    expect(active.posted).toEqual([{ type: 'precache-deferred' }]);
    if (idle) expect(idleCallback.mock.calls[0]?.[1]).toEqual({ timeout: 10_000 });
  });

  it.each([[true, 'Morvantile was updated.'], [false, undefined]])('a chunk that fails to load while online=%s', async (online, text) => {
    vi.spyOn(navigator, 'onLine', 'get').mockReturnValue(online);
    await start();
    window.dispatchEvent(new Event('vite:preloadError'));
    expect(shown()?.text).toBe(text);
    if (text) {
      await press();
      expect(reload).toHaveBeenCalled();
    }
  });
});
