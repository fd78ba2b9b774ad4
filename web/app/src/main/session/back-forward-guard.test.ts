import { beforeEach, describe, expect, it, vi } from 'vitest';

beforeEach(() => localStorage.clear());

describe('a page restored from the back-forward cache', () => {
  it.each([
    // account this page shows, marker now, reload?
    ['a', 'a', false],
    ['a', 'b', true],
    [null, 'b', true],
    ['a', '', false],
    ['a', 'demo:tour', false],
    ['a', null, false],
  ] as const)('showing %j with the marker at %j reloads: %j', async (shown, marker, reload) => {
    vi.resetModules();
    const { checkAccountChange } = await import('./account-change-check');
    const { restoredPageNeedsReload } = await import('./back-forward-guard');
    if (shown) {
      localStorage.setItem('morvantile:account', shown);
      checkAccountChange({ id: shown });
    }
    if (marker === null) localStorage.removeItem('morvantile:account');
    else localStorage.setItem('morvantile:account', marker);
    expect(restoredPageNeedsReload()).toBe(reload);
  });
});
