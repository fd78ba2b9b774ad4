import { describe, expect, it } from 'vitest';
import { nextThemePreference, parseThemePreference, resolveTheme, themeButtonLabel } from './theme-preference';

describe('theme preference', () => {
  it.each([
    ['dark', 'dark'], ['"dark"', 'dark'], ['light', 'light'], ['"light"', 'light'],
    ['system', 'system'], ['"system"', 'system'], ['blue', 'system'], ['"dark', 'system'], ['', 'system'], [null, 'system'],
  ] as const)('stored %j reads as %s', (stored, expected) => {
    expect(parseThemePreference(stored)).toBe(expected);
  });

  it.each([
    ['system', true, 'dark'], ['system', false, 'light'], ['light', true, 'light'], ['dark', false, 'dark'],
  ] as const)('%s with a dark system %s resolves to %s', (preference, systemDark, expected) => {
    expect(resolveTheme(preference, systemDark)).toBe(expected);
  });

  it('cycles light, dark, system and names both ends in the button label', () => {
    expect([nextThemePreference('light'), nextThemePreference('dark'), nextThemePreference('system')]).toEqual(['dark', 'system', 'light']);
    expect(themeButtonLabel('system')).toBe('Theme: System. Switch to Light');
  });
});
