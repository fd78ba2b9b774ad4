import { createContext, createEffect, createSignal, on, onCleanup, useContext, type JSX } from 'solid-js';
import {
  parseThemePreference, resolveTheme, THEME_COLOURS, THEME_STORAGE_KEY,
  type ResolvedTheme, type ThemePreference,
} from './theme-preference';
import { runThemeWipe, type ThemeCanvas } from './theme-wipe';

type ThemeApi = {
  preference: () => ThemePreference;
  resolved: () => ResolvedTheme;
  setPreference: (next: ThemePreference) => void;
  /** A canvas that paints its own colours redraws inside the wipe; returns the unregister function. */
  registerCanvas: (canvas: ThemeCanvas) => () => void;
};

const ThemeContext = createContext<ThemeApi>();

function readStoredPreference(): ThemePreference {
  try {
    return parseThemePreference(localStorage.getItem(THEME_STORAGE_KEY));
  } catch {
    return 'system';
  }
}

export function applyResolvedTheme(theme: ResolvedTheme): void {
  document.documentElement.classList.add('theme-known');
  document.documentElement.classList.toggle('dark', theme === 'dark');
  for (const meta of document.querySelectorAll('meta[name="theme-color"]')) {
    meta.setAttribute('content', THEME_COLOURS[theme]);
  }
}

export function ThemeProvider(props: { children: JSX.Element }) {
  const media = window.matchMedia('(prefers-color-scheme: dark)');
  const [preference, setPreferenceSignal] = createSignal(readStoredPreference());
  const [systemIsDark, setSystemIsDark] = createSignal(media.matches);
  const resolved = () => resolveTheme(preference(), systemIsDark());
  const canvases = new Set<ThemeCanvas>();

  const onSystemChange = (event: MediaQueryListEvent) => setSystemIsDark(event.matches);
  media.addEventListener('change', onSystemChange);
  // Another tab changed the preference.
  const onStorage = (event: StorageEvent) => {
    if (event.key === THEME_STORAGE_KEY) setPreferenceSignal(parseThemePreference(event.newValue));
  };
  window.addEventListener('storage', onStorage);
  onCleanup(() => {
    media.removeEventListener('change', onSystemChange);
    window.removeEventListener('storage', onStorage);
  });

  applyResolvedTheme(resolved());
  createEffect(on(resolved, (theme, previous) => {
    if (previous === undefined || theme === previous) return;
    runThemeWipe(() => applyResolvedTheme(theme), canvases);
  }, { defer: false }));

  const api: ThemeApi = {
    preference,
    resolved,
    setPreference(next) {
      try {
        localStorage.setItem(THEME_STORAGE_KEY, next);
      } catch {
        // Storage blocked: the choice lasts for this page only.
      }
      setPreferenceSignal(next);
    },
    registerCanvas(canvas) {
      canvases.add(canvas);
      return () => canvases.delete(canvas);
    },
  };
  return <ThemeContext.Provider value={api}>{props.children}</ThemeContext.Provider>;
}

export function useTheme(): ThemeApi {
  const api = useContext(ThemeContext);
  if (!api) throw new Error('useTheme must be used inside <ThemeProvider>');
  return api;
}
