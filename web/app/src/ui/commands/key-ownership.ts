import { parseStroke } from './binding-notation';

/** Where a focused element lets strokes through to the commands. */

const NON_TEXT_INPUTS = new Set(['button', 'submit', 'reset', 'checkbox', 'radio', 'range', 'color', 'file', 'image', 'hidden']);
const BUTTON_ROLES = new Set(['button', 'link', 'menuitem', 'menuitemcheckbox', 'menuitemradio', 'option', 'tab', 'checkbox', 'radio', 'switch', 'treeitem']);
const EDITING = new Set(['mod+a', 'mod+c', 'mod+v', 'mod+x', 'mod+z', 'mod+shift+z', 'mod+y', 'home', 'end']);
const EDITING_KEYS = new Set(['arrowleft', 'arrowright', 'arrowup', 'arrowdown', 'backspace', 'delete']);
const FUNCTION_KEY = /^f([1-9]|1[0-2])$/;

/** A text input, text area, select or editable element. */
export function isTextField(element: Element | null): boolean {
  if (!element) return false;
  if (element instanceof HTMLInputElement) return !NON_TEXT_INPUTS.has(element.type);
  if (element instanceof HTMLTextAreaElement || element instanceof HTMLSelectElement) return true;
  return element instanceof HTMLElement && element.isContentEditable;
}

function isButtonLike(element: Element): boolean {
  if (element instanceof HTMLButtonElement || element.tagName === 'SUMMARY') return true;
  if (element instanceof HTMLAnchorElement && element.hasAttribute('href')) return true;
  if (element instanceof HTMLInputElement && NON_TEXT_INPUTS.has(element.type)) return true;
  return BUTTON_ROLES.has(element.getAttribute('role') ?? '');
}

const isAppleAltCharacter = (modifiers: string[], key: string) =>
  [...key].length === 1 && (modifiers.join('+') === 'alt' || modifiers.join('+') === 'alt+shift');

/** Whether the focused element keeps a stroke for itself. */
export function elementClaims(element: Element | null, strokeText: string, apple: boolean): boolean {
  if (!element) return false;
  const stroke = parseStroke(strokeText);
  if (!stroke) return false;
  const { modifiers, key } = stroke;
  if (element.closest('[data-command-text]')) return apple && isAppleAltCharacter(modifiers, key);
  if (isTextField(element)) {
    if (key === 'escape' && modifiers.length === 0 && element.hasAttribute('data-command-region')) return false;
    if (modifiers.every((m) => m === 'shift') && !FUNCTION_KEY.test(key)) return true;
    if (EDITING.has(strokeText)) return true;
    const plain = modifiers.filter((m) => m !== 'shift');
    if (EDITING_KEYS.has(key) && plain.length === 1 && (plain[0] === 'mod' || plain[0] === 'alt')) return true;
    return apple && isAppleAltCharacter(modifiers, key);
  }
  if (isButtonLike(element)) return modifiers.length === 0 && (key === 'space' || key === 'enter');
  return false;
}

/** Whether focus is somewhere text is typed: a text field or a text region. */
export function isTypingTarget(element: Element | null): boolean {
  return !!element && (isTextField(element) || !!element.closest('[data-command-text]'));
}
