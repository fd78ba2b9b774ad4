import { describe, expect, it } from 'vitest';
import { elementClaims } from './key-ownership';

const element = (html: string) => {
  document.body.innerHTML = html;
  return document.querySelector('#t')!;
};

describe('strokes the focused element keeps', () => {
  it.each<[string, string, string, boolean, boolean]>([
    ['an input keeps letters', '<input id="t">', 'g', false, true],
    ['an input keeps shifted characters and Escape', '<input id="t">', 'escape', false, true],
    ['an input that is a region lets Escape through', '<input id="t" data-command-region="search">', 'escape', false, false],
    ['an input lets function keys through', '<input id="t">', 'f2', false, false],
    ['an input keeps its editing combinations', '<input id="t">', 'mod+shift+z', false, true],
    ['an input keeps word moves', '<input id="t">', 'alt+shift+arrowleft', false, true],
    ['an input lets other shortcuts through', '<input id="t">', 'mod+k', false, false],
    ['an input on Apple keeps Alt characters', '<input id="t">', 'alt+e', true, true],
    ['a checkbox is not a text field', '<input id="t" type="checkbox">', 'g', false, false],
    ['a checkbox keeps Space', '<input id="t" type="checkbox">', 'space', false, true],
    ['a select keeps letters', '<select id="t"></select>', 'a', false, true],
    ['an editable element keeps letters', '<div id="t" contenteditable="true"></div>', 'a', false, true],
    ['a text region hands letters to its commands', '<div data-command-text><div id="t" contenteditable="true"></div></div>', 'a', false, false],
    ['a text region on Apple keeps Alt characters', '<div data-command-text><div id="t"></div></div>', 'alt+shift+e', true, true],
    ['a text region elsewhere lets Alt characters through', '<div data-command-text><div id="t"></div></div>', 'alt+e', false, false],
    ['a button keeps Enter', '<button id="t">x</button>', 'enter', false, true],
    ['a button lets letters through', '<button id="t">x</button>', 'g', false, false],
    ['a link keeps Space', '<a id="t" href="/x">x</a>', 'space', false, true],
    ['a summary keeps Enter', '<details><summary id="t">x</summary></details>', 'enter', false, true],
    ['a menu item keeps Enter', '<div id="t" role="menuitem">x</div>', 'enter', false, true],
    ['a plain element keeps nothing', '<div id="t">x</div>', 'enter', false, false],
  ])('%s', (_name, html, stroke, apple, claimed) => {
    expect(elementClaims(element(html), stroke, apple)).toBe(claimed);
  });
});
