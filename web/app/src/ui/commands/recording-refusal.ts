import { parseBinding, strokeText } from './binding-notation';

const BROWSER_SHORTCUTS = new Set([
  'mod+t', 'mod+w', 'mod+n', 'mod+q', 'mod+r', 'mod+l', 'mod+shift+t', 'mod+shift+n', 'ctrl+tab', 'alt+d',
  ...Array.from({ length: 9 }, (_, i) => `mod+${i + 1}`),
]);
const BROWSER_KEYS = new Set(['f1', 'f5', 'f6', 'f7', 'f10', 'f11', 'f12']);
const NAVIGATION_KEYS = new Set(['tab', 'shift+tab', 'escape']);
const OUTSIDE_REGIONS = new Set(['mod+f', 'f3', 'mod+p', 'mod+s', 'mod+=', 'mod+-', 'mod+0']);
const BARE_MODIFIERS = new Set(['mod', 'ctrl', 'meta', 'alt', 'shift']);
const FUNCTION_KEY = /^f([1-9]|1[0-2])$/;

export type RecordingTarget = {
  /** The command runs while its key is held. */
  held: boolean;
  /** The command belongs to a region scope (an editor, a canvas, a list). */
  inRegion: boolean;
  /** The command belongs to a text-editing region. */
  inTextRegion: boolean;
};

/** Why a recorded shortcut cannot be saved for a command, or null when it can. */
export function recordingRefusal(text: string, target: RecordingTarget): string | null {
  const binding = parseBinding(text);
  if (!binding) return 'Not a valid shortcut';
  for (const stroke of binding.strokes) {
    const written = strokeText(stroke);
    if (BROWSER_SHORTCUTS.has(written)) return 'The browser keeps this shortcut';
    if (BROWSER_KEYS.has(written)) return 'The browser keeps this key';
    if (written.startsWith('ctrl+alt+')) return 'Screen readers use this shortcut';
    if (NAVIGATION_KEYS.has(written)) return 'This key is needed to navigate the page';
    if (BARE_MODIFIERS.has(written) && !target.held) return 'Add a key to this modifier';
  }
  if (target.held) {
    if (binding.strokes.length > 1) return "A held key can't be a sequence";
    if (binding.strokes.some((stroke) => stroke.modifiers.includes('mod') || stroke.key === 'mod')) return 'Hold a key without ⌘ or Ctrl';
    return null;
  }
  const first = binding.strokes[0]!;
  const firstText = strokeText(first);
  if (first.modifiers.length > 0 || FUNCTION_KEY.test(first.key)) {
    if (OUTSIDE_REGIONS.has(firstText) && !target.inRegion) return 'The browser uses this shortcut outside the diagram canvas and editors';
    return null;
  }
  const types = [...first.key].length === 1 || first.key === 'space';
  if (!types) return null;
  if (target.inTextRegion) return 'This key types in the editor';
  if (binding.strokes.length === 1 && !target.inRegion && firstText !== '?') return "Hold ⌘, Ctrl or Alt so it doesn't fire while typing";
  return null;
}
