import type { Binding, Modifier, Stroke } from './binding-notation';

const APPLE_MODIFIER_ORDER: Modifier[] = ['ctrl', 'alt', 'shift', 'mod', 'meta'];
const APPLE_SYMBOLS: Record<Modifier, string> = { ctrl: '⌃', alt: '⌥', shift: '⇧', mod: '⌘', meta: '⌘' };
const OTHER_NAMES: Record<Modifier, string> = { mod: 'Ctrl', ctrl: 'Ctrl', meta: 'Win', alt: 'Alt', shift: 'Shift' };

const KEY_NAMES: Record<string, string> = {
  arrowleft: '←', arrowright: '→', arrowup: '↑', arrowdown: '↓',
  escape: 'Esc', space: 'Space', tab: 'Tab', home: 'Home', end: 'End',
  pageup: 'Page Up', pagedown: 'Page Down', enter: 'Enter', backspace: 'Backspace', delete: 'Delete',
};
const APPLE_KEY_NAMES: Record<string, string> = { enter: '↵', backspace: '⌫', delete: '⌦' };

const isModifierKey = (key: string): key is Modifier => key in OTHER_NAMES;

function keyName(key: string, apple: boolean): string {
  if (isModifierKey(key)) return apple ? APPLE_SYMBOLS[key] : OTHER_NAMES[key];
  return (apple ? APPLE_KEY_NAMES[key] : undefined) ?? KEY_NAMES[key] ?? key.toUpperCase();
}

export function displayStroke(stroke: Stroke, apple: boolean): string {
  if (apple) {
    const symbols = APPLE_MODIFIER_ORDER.filter((m) => stroke.modifiers.includes(m)).map((m) => APPLE_SYMBOLS[m]);
    return symbols.join('') + keyName(stroke.key, true);
  }
  return [...stroke.modifiers.map((m) => OTHER_NAMES[m]), keyName(stroke.key, false)].join('+');
}

/** A binding as people read it: "Ctrl+K", "G N", "⇧⌘P", "Hold Space". */
export function displayBinding(binding: Binding, apple: boolean, held = false): string {
  const keys = binding.strokes.map((stroke) => displayStroke(stroke, apple)).join(' ');
  return binding.long || held ? `Hold ${keys}` : keys;
}

const ARIA_KEYS: Record<string, string> = {
  arrowleft: 'ArrowLeft', arrowright: 'ArrowRight', arrowup: 'ArrowUp', arrowdown: 'ArrowDown',
  enter: 'Enter', escape: 'Escape', backspace: 'Backspace', delete: 'Delete', space: 'Space', tab: 'Tab',
  home: 'Home', end: 'End', pageup: 'PageUp', pagedown: 'PageDown',
  mod: 'Control', ctrl: 'Control', meta: 'Meta', alt: 'Alt', shift: 'Shift',
};

function ariaStroke(stroke: Stroke, apple: boolean): string {
  const names = stroke.modifiers.map((m) => (m === 'mod' && apple ? 'Meta' : ARIA_KEYS[m]!));
  const key = stroke.key === 'mod' && apple ? 'Meta' : ARIA_KEYS[stroke.key] ?? stroke.key.toUpperCase();
  return [...names, key].join('+');
}

/** The `aria-keyshortcuts` value: single-stroke, ordinary bindings only, separated by spaces. */
export function ariaKeyShortcuts(bindings: readonly Binding[], apple: boolean): string {
  return bindings
    .filter((binding) => binding.strokes.length === 1 && !binding.long)
    .map((binding) => ariaStroke(binding.strokes[0]!, apple))
    .join(' ');
}
