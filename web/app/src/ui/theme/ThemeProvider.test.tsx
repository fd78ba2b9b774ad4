import { createRoot } from 'solid-js';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { ThemeProvider, useTheme } from './ThemeProvider';

function fakeSystem(dark: boolean) {
  const listeners = new Set<(event: { matches: boolean }) => void>();
  const media = {
    matches: dark,
    addEventListener: (_: string, listener: (event: { matches: boolean }) => void) => listeners.add(listener),
    removeEventListener: (_: string, listener: (event: { matches: boolean }) => void) => listeners.delete(listener),
  };
  vi.stubGlobal('matchMedia', (query: string) => (query.includes('color-scheme') ? media : { matches: false, addEventListener() {}, removeEventListener() {} }));
  return (next: boolean) => {
    media.matches = next;
    for (const listener of listeners) listener({ matches: next });
  };
}

describe('theme provider', () => {
  afterEach(() => {
    localStorage.clear();
    document.documentElement.className = '';
  });

  it('refuses to be read outside the provider', () => {
    expect(() => createRoot(() => useTheme())).toThrow('useTheme must be used inside <ThemeProvider>');
  });

  it('follows the system while the preference is system, and stops once a theme is chosen', () => {
    const flipSystem = fakeSystem(true);
    localStorage.setItem('theme', '"system"');
    document.head.innerHTML = '<meta name="theme-color" content="x"><meta name="theme-color" content="y">';
    let theme!: ReturnType<typeof useTheme>;
    const dispose = createRoot((done) => {
      ThemeProvider({ get children() { theme = useTheme(); return null; } });
      return done;
    });
    const metas = () => [...document.querySelectorAll('meta[name="theme-color"]')].map((m) => m.getAttribute('content'));
    expect(document.documentElement.classList.contains('dark')).toBe(true);
    expect(metas()).toEqual(['#0e0e10', '#0e0e10']);

    flipSystem(false);
    expect(theme.resolved()).toBe('light');
    expect(document.documentElement.classList.contains('dark')).toBe(false);
    expect(metas()).toEqual(['#f5f5f6', '#f5f5f6']);

    theme.setPreference('light');
    expect(localStorage.getItem('theme')).toBe('light');
    flipSystem(true);
    expect(document.documentElement.classList.contains('dark')).toBe(false);
    dispose();
  });
});
