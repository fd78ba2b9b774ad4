import type { KeySpec } from './command-types';

/**
 * Compact key lists: "enter" applies everywhere, "ctrl+b@mac" only on Apple
 * systems and "mod+y@other" only elsewhere.
 */
export function keySpecs(keys: readonly string[], options: Omit<KeySpec, 'key' | 'platform'> = {}): KeySpec[] {
  return keys.map((entry) => {
    const [key, platform] = entry.split('@') as [string, 'mac' | 'other' | undefined];
    return platform ? { ...options, key, platform } : { ...options, key };
  });
}
