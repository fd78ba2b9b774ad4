export type ThemePreference = 'light' | 'dark' | 'system';
export type ResolvedTheme = 'light' | 'dark';

export const THEME_STORAGE_KEY = 'theme';
export const THEME_COLOURS: Record<ResolvedTheme, string> = { dark: '#0e0e10', light: '#f5f5f6' };

/** Reads a stored preference: the bare word or the word in double quotes; anything else is `system`. */
export function parseThemePreference(stored: string | null | undefined): ThemePreference {
  const word = stored?.replace(/^"(.*)"$/, '$1');
  return word === 'light' || word === 'dark' ? word : 'system';
}

export function resolveTheme(preference: ThemePreference, systemIsDark: boolean): ResolvedTheme {
  if (preference === 'system') return systemIsDark ? 'dark' : 'light';
  return preference;
}

const CYCLE: ThemePreference[] = ['light', 'dark', 'system'];
export const THEME_NAMES: Record<ThemePreference, string> = { light: 'Light', dark: 'Dark', system: 'System' };

export function nextThemePreference(current: ThemePreference): ThemePreference {
  return CYCLE[(CYCLE.indexOf(current) + 1) % CYCLE.length]!;
}

export function themeButtonLabel(current: ThemePreference): string {
  return `Theme: ${THEME_NAMES[current]}. Switch to ${THEME_NAMES[nextThemePreference(current)]}`;
}
