import { beforeEach, describe, expect, it, vi } from 'vitest';

async function freshInstallPrompt() {
  vi.resetModules();
  return import('./install-prompt');
}

function offerInstall() {
  const event = Object.assign(new Event('beforeinstallprompt'), { prompt: vi.fn(async () => undefined) });
  window.dispatchEvent(event);
  return event;
}

describe('the install prompt state', () => {
  beforeEach(() => vi.stubGlobal('navigator', { userAgent: 'Mozilla/5.0 (X11; Linux x86_64)', maxTouchPoints: 0 }));

  it('keeps the offered event, installs with it once, and forgets it', async () => {
    const prompt = await freshInstallPrompt();
    prompt.watchInstallability(false);
    expect(prompt.installState()).toBe('none');
    const offered = offerInstall();
    expect(prompt.installState()).toBe('prompt');
    await prompt.installApp();
    await prompt.installApp();
    expect([prompt.installState(), offered.prompt.mock.calls.length]).toEqual(['none', 1]);
  });

  it('goes back to none once the app is installed', async () => {
    const prompt = await freshInstallPrompt();
    prompt.watchInstallability(false);
    offerInstall();
    window.dispatchEvent(new Event('appinstalled'));
    expect(prompt.installState()).toBe('none');
  });

  it('does nothing inside the desktop program', async () => {
    const prompt = await freshInstallPrompt();
    prompt.watchInstallability(true);
    offerInstall();
    expect(prompt.installState()).toBe('none');
  });

  it.each([
    ['an iPhone', 'Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X)', 0, 'ios'],
    ['an iPad asking for desktop pages', 'Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15)', 5, 'ios'],
    ['a Mac without touch', 'Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15)', 0, 'none'],
  ])('on %s the state is %s', async (_, userAgent, maxTouchPoints, state) => {
    vi.stubGlobal('navigator', { userAgent, maxTouchPoints });
    const prompt = await freshInstallPrompt();
    prompt.watchInstallability(false);
    expect(prompt.installState()).toBe(state);
  });
});
