import { describe, expect, it } from 'vitest';
import { ariaKeyShortcuts, displayBinding } from './binding-display';
import { canonicalBinding, parseBinding } from './binding-notation';

describe('binding strings', () => {
  it.each([
    ['mod+k', 'mod+k'],
    ['g n', 'g n'],
    ['mod+; /', 'mod+; /'],
    ['mod+shift+p', 'mod+shift+p'],
    ['long:space', 'long:space'],
    ['mod+shift+backslash', 'mod+shift+\\'],
    ['alt+backtick', 'alt+`'],
    ['shift', 'shift'],
    ['a b c', 'a b c'],
    ['mod+ctrl+meta+alt+shift+f12', 'mod+ctrl+meta+alt+shift+f12'],
  ])('%s is valid', (text, canonical) => {
    expect(canonicalBinding(text)).toBe(canonical);
  });

  it.each([
    ['', 'empty'],
    ['a b c d', 'four strokes'],
    ['long:g n', 'a long press of two strokes'],
    ['shift+mod+k', 'modifiers out of order'],
    ['mod+mod+k', 'a repeated modifier'],
    ['Mod+K', 'upper case'],
    ['mod+', 'no key'],
    ['g  n', 'a double space'],
    ['hyper+k', 'an unknown modifier'],
    ['mod+f13', 'an unknown named key'],
    ['mod+shift', 'a modifier with modifiers as its key'],
    ['mod+ab', 'two characters'],
  ])('%j is refused (%s)', (text) => {
    expect(parseBinding(text)).toBeNull();
  });
});

describe('display of bindings', () => {
  it.each([
    ['mod+k', 'Ctrl+K', '⌘K'],
    ['mod+shift+p', 'Ctrl+Shift+P', '⇧⌘P'],
    ['mod+ctrl+alt+shift+x', 'Ctrl+Ctrl+Alt+Shift+X', '⌃⌥⇧⌘X'],
    ['meta+arrowleft', 'Win+←', '⌘←'],
    ['g n', 'G N', 'G N'],
    ['mod+; /', 'Ctrl+; /', '⌘; /'],
    ['enter', 'Enter', '↵'],
    ['backspace', 'Backspace', '⌫'],
    ['delete', 'Delete', '⌦'],
    ['escape', 'Esc', 'Esc'],
    ['shift+pageup', 'Shift+Page Up', '⇧Page Up'],
    ['long:space', 'Hold Space', 'Hold Space'],
    ['?', '?', '?'],
  ])('%s reads %j elsewhere and %j on Apple systems', (text, other, apple) => {
    const binding = parseBinding(text)!;
    expect(displayBinding(binding, false)).toBe(other);
    expect(displayBinding(binding, true)).toBe(apple);
  });

  it('writes held commands as Hold', () => {
    expect(displayBinding(parseBinding('h')!, false, true)).toBe('Hold H');
  });

  it.each([
    [['mod+k'], false, 'Control+K'],
    [['mod+k'], true, 'Meta+K'],
    [['shift+arrowleft', 'escape'], false, 'Shift+ArrowLeft Escape'],
    [['g n', 'long:space', 'alt+enter'], false, 'Alt+Enter'],
    [['home', 'pagedown'], false, 'Home PageDown'],
  ])('aria-keyshortcuts of %j (Apple %s) is %j', (texts, apple, expected) => {
    expect(ariaKeyShortcuts(texts.map((t) => parseBinding(t)!), apple)).toBe(expected);
  });
});
