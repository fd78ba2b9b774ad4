/**
 * Key-binding strings: up to three strokes separated by single spaces, or
 * `long:` and one stroke for a long press. A stroke is modifiers from
 * `mod ctrl meta alt shift` (in that order) joined by `+`, then a key.
 */

export const MODIFIERS = ['mod', 'ctrl', 'meta', 'alt', 'shift'] as const;
export type Modifier = (typeof MODIFIERS)[number];

export const NAMED_KEYS: ReadonlySet<string> = new Set([
  'enter', 'escape', 'space', 'tab', 'backspace', 'delete', 'home', 'end', 'pageup', 'pagedown',
  'arrowleft', 'arrowright', 'arrowup', 'arrowdown',
  ...Array.from({ length: 12 }, (_, i) => `f${i + 1}`),
]);

/** Spelled-out names of characters that are awkward inside binding strings. */
const CHARACTER_NAMES: Record<string, string> = { backslash: '\\', backtick: '`' };

export type Stroke = { modifiers: Modifier[]; key: string };
export type Binding = { strokes: Stroke[]; long: boolean };

const isModifier = (word: string): word is Modifier => (MODIFIERS as readonly string[]).includes(word);

export function parseStroke(text: string): Stroke | null {
  if (text === '') return null;
  // A trailing "+" after a "+" separator is the plus key itself.
  const parts = text.endsWith('++') ? [...text.slice(0, -2).split('+'), '+'] : text.split('+');
  const key = parts.pop()!;
  const modifiers: Modifier[] = [];
  for (const part of parts) {
    if (!isModifier(part)) return null;
    const last = modifiers[modifiers.length - 1];
    if (last !== undefined && MODIFIERS.indexOf(part) <= MODIFIERS.indexOf(last)) return null;
    modifiers.push(part);
  }
  if (isModifier(key)) return modifiers.length === 0 ? { modifiers, key } : null;
  if (NAMED_KEYS.has(key)) return { modifiers, key };
  const named = CHARACTER_NAMES[key];
  if (named) return { modifiers, key: named };
  if ([...key].length !== 1 || key !== key.toLowerCase() || /\s/u.test(key)) return null;
  return { modifiers, key };
}

/** Parses a binding string; null when it is not valid notation. */
export function parseBinding(text: string): Binding | null {
  const long = text.startsWith('long:');
  const body = long ? text.slice(5) : text;
  const words = body.split(' ');
  if (words.length < 1 || words.length > 3 || (long && words.length !== 1)) return null;
  const strokes: Stroke[] = [];
  for (const word of words) {
    const stroke = parseStroke(word);
    if (!stroke) return null;
    strokes.push(stroke);
  }
  return { strokes, long };
}

export function strokeText(stroke: Stroke): string {
  return [...stroke.modifiers, stroke.key].join('+');
}

/** The canonical text of a binding; equal bindings have equal texts. */
export function bindingText(binding: Binding): string {
  return (binding.long ? 'long:' : '') + binding.strokes.map(strokeText).join(' ');
}

/** The canonical form of a binding string, or null when it is not valid. */
export function canonicalBinding(text: string): string | null {
  const binding = parseBinding(text);
  return binding ? bindingText(binding) : null;
}

export const hasModifier = (stroke: Stroke) => stroke.modifiers.length > 0;
