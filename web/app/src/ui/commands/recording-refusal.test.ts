import { describe, expect, it } from 'vitest';
import { recordingRefusal, type RecordingTarget } from './recording-refusal';

const page: RecordingTarget = { held: false, inRegion: false, inTextRegion: false };
const held: RecordingTarget = { held: true, inRegion: true, inTextRegion: false };
const editor: RecordingTarget = { held: false, inRegion: true, inTextRegion: true };
const canvas: RecordingTarget = { held: false, inRegion: true, inTextRegion: false };

describe('refused shortcuts', () => {
  it.each<[string, RecordingTarget, string | null]>([
    ['mod+', page, 'Not a valid shortcut'],
    ['mod+w', page, 'The browser keeps this shortcut'],
    ['g mod+t', page, 'The browser keeps this shortcut'],
    ['mod+5', editor, 'The browser keeps this shortcut'],
    ['f5', page, 'The browser keeps this key'],
    ['ctrl+alt+k', page, 'Screen readers use this shortcut'],
    ['shift+tab', page, 'This key is needed to navigate the page'],
    ['escape', canvas, 'This key is needed to navigate the page'],
    ['alt', page, 'Add a key to this modifier'],
    ['shift', held, null],
    ['h j', held, "A held key can't be a sequence"],
    ['mod+h', held, 'Hold a key without ⌘ or Ctrl'],
    ['mod+s', page, 'The browser uses this shortcut outside the diagram canvas and editors'],
    ['mod+s', canvas, null],
    ['x', editor, 'This key types in the editor'],
    ['space', editor, 'This key types in the editor'],
    ['x', page, "Hold ⌘, Ctrl or Alt so it doesn't fire while typing"],
    ['?', page, null],
    ['g x', page, null],
    ['x', canvas, null],
    ['mod+shift+y', page, null],
    ['f8', page, null],
    ['enter', editor, null],
    ['arrowleft', page, null],
  ])('%s for %j: %j', (text, target, refusal) => {
    expect(recordingRefusal(text, target)).toBe(refusal);
  });
});
