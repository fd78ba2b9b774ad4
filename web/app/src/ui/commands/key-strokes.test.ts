import { describe, expect, it } from 'vitest';
import { strokeCandidates } from './key-strokes';

type Press = { key: string; code?: string; ctrl?: boolean; meta?: boolean; alt?: boolean; shift?: boolean; altGraph?: boolean };

const press = (p: Press) => ({
  key: p.key, code: p.code ?? '', ctrlKey: !!p.ctrl, metaKey: !!p.meta, altKey: !!p.alt, shiftKey: !!p.shift,
  getModifierState: (name: string) => name === 'AltGraph' && !!p.altGraph,
});

describe('key presses as strokes', () => {
  it.each<[string, Press, boolean, string[]]>([
    ['Control and K elsewhere', { key: 'k', code: 'KeyK', ctrl: true }, false, ['mod+k']],
    ['Command and K on Apple', { key: 'k', code: 'KeyK', meta: true }, true, ['mod+k']],
    ['Control and K on Apple', { key: 'k', code: 'KeyK', ctrl: true }, true, ['ctrl+k']],
    ['the Windows key and K', { key: 'k', code: 'KeyK', meta: true }, false, ['meta+k']],
    ['Shift and a letter keeps shift', { key: 'P', code: 'KeyP', ctrl: true, shift: true }, false, ['mod+shift+p']],
    ['a question mark', { key: '?', code: 'Slash', shift: true }, false, ['?', 'shift+/']],
    ['Control, Shift and slash', { key: '?', code: 'Slash', ctrl: true, shift: true }, false, ['mod+?', 'mod+shift+/']],
    ['Shift and a digit', { key: '!', code: 'Digit1', shift: true }, false, ['!', 'shift+1']],
    ['a named key with modifiers', { key: 'ArrowLeft', code: 'ArrowLeft', alt: true, shift: true }, false, ['alt+shift+arrowleft']],
    ['space', { key: ' ', code: 'Space' }, false, ['space']],
    ['a function key', { key: 'F3', code: 'F3', shift: true }, false, ['shift+f3']],
    ['Control alone elsewhere', { key: 'Control', code: 'ControlLeft', ctrl: true }, false, ['mod']],
    ['Control alone on Apple', { key: 'Control', code: 'ControlLeft', ctrl: true }, true, ['ctrl']],
    ['Alt on Apple uses the physical key', { key: 'ø', code: 'KeyO', alt: true }, true, ['alt+o']],
    ['AltGr is ignored', { key: '@', code: 'KeyQ', ctrl: true, alt: true, altGraph: true }, false, []],
    ['Control and Alt typing a non-ASCII character is ignored', { key: 'ł', code: 'KeyL', ctrl: true, alt: true }, false, []],
    ['an accented letter', { key: 'é', code: 'Digit2' }, false, ['é']],
    ['a dead or unknown key', { key: 'Dead', code: 'Quote' }, false, []],
  ])('%s', (_name, p, apple, expected) => {
    expect(strokeCandidates(press(p), apple)).toEqual(expected);
  });
});
