/** Turns a key press into the strokes it may stand for, in binding notation. */

type KeyPress = Pick<KeyboardEvent, 'key' | 'code' | 'ctrlKey' | 'metaKey' | 'altKey' | 'shiftKey'> & {
  getModifierState?: (key: string) => boolean;
};

const NAMED: Record<string, string> = {
  Enter: 'enter', Escape: 'escape', ' ': 'space', Tab: 'tab', Backspace: 'backspace', Delete: 'delete',
  Home: 'home', End: 'end', PageUp: 'pageup', PageDown: 'pagedown',
  ArrowLeft: 'arrowleft', ArrowRight: 'arrowright', ArrowUp: 'arrowup', ArrowDown: 'arrowdown',
  ...Object.fromEntries(Array.from({ length: 12 }, (_, i) => [`F${i + 1}`, `f${i + 1}`])),
};

const PUNCTUATION_CODES: Record<string, string> = {
  BracketLeft: '[', BracketRight: ']', Comma: ',', Period: '.', Slash: '/', Semicolon: ';',
  Quote: "'", Backslash: '\\', Backquote: '`', Minus: '-', Equal: '=',
};

/** The key a code names on the physical keyboard, for letters, digits and punctuation. */
export function physicalKey(code: string): string | null {
  const letter = /^Key([A-Z])$/.exec(code);
  if (letter) return letter[1]!.toLowerCase();
  const digit = /^(?:Digit|Numpad)(\d)$/.exec(code);
  if (digit) return digit[1]!;
  return PUNCTUATION_CODES[code] ?? null;
}

/** The modifier a modifier key gives when pressed alone, or null. */
export function modifierOfKey(key: string, apple: boolean): string | null {
  switch (key) {
    case 'Control': return apple ? 'ctrl' : 'mod';
    case 'Meta': case 'OS': return apple ? 'mod' : 'meta';
    case 'Alt': return 'alt';
    case 'Shift': return 'shift';
    default: return null;
  }
}

function heldModifiers(press: KeyPress, apple: boolean, withShift: boolean): string[] {
  const held: string[] = [];
  if (apple ? press.metaKey : press.ctrlKey) held.push('mod');
  if (apple && press.ctrlKey) held.push('ctrl');
  if (!apple && press.metaKey) held.push('meta');
  if (press.altKey) held.push('alt');
  if (withShift && press.shiftKey) held.push('shift');
  return held;
}

const join = (modifiers: string[], key: string) => [...modifiers, key].join('+');

/** Whether a press types an AltGr character, which must never trigger commands. */
export function isAltGraph(press: KeyPress, apple: boolean): boolean {
  if (press.getModifierState?.('AltGraph')) return true;
  return !apple && press.ctrlKey && press.altKey && [...press.key].length === 1 && press.key.charCodeAt(0) > 0x7f;
}

/** The stroke candidates of a key press, best first; empty when the press never triggers commands. */
export function strokeCandidates(press: KeyPress, apple: boolean): string[] {
  const modifier = modifierOfKey(press.key, apple);
  if (modifier) return [modifier];
  if (isAltGraph(press, apple)) return [];
  const named = NAMED[press.key];
  if (named) return [join(heldModifiers(press, apple, true), named)];
  if ([...press.key].length !== 1) return [];
  const physical = physicalKey(press.code);
  if (apple && press.altKey) return physical ? [join(heldModifiers(press, apple, true), physical)] : [];
  const lower = press.key.toLowerCase();
  if (lower !== press.key.toUpperCase()) return [join(heldModifiers(press, apple, true), lower)];
  const candidates = [join(heldModifiers(press, apple, false), press.key)];
  if (press.shiftKey && physical) {
    const byPosition = join(heldModifiers(press, apple, true), physical);
    if (!candidates.includes(byPosition)) candidates.push(byPosition);
  }
  return candidates;
}
