import { describe, expect, it } from 'vitest';
import { NEW_PRESET, readPresetDraft } from './preset-form';

describe('readPresetDraft', () => {
  it.each([
    ['no name', { name: ' ' }, { name: 'Give the timer a name.' }],
    ['a name past 100 characters', { name: 'x'.repeat(101) }, { name: 'Keep the name to 100 characters.' }],
    ['a countdown without length', { kind: 'countdown', hours: '', minutes: '', seconds: '' }, { length: 'Set a length.' }],
    ['a countdown past a week', { kind: 'countdown', hours: '169', minutes: '0', seconds: '0' }, { length: 'At most 7 days.' }],
    ['an empty focus', { focusMinutes: '' }, { focus: 'Enter the focus length.' }],
    ['a break under a second', { shortMinutes: '0.001' }, { short: 'At least a second.' }],
    ['sessions not whole', { rounds: '2.5' }, { rounds: 'Enter a whole number of sessions.' }],
    ['too many sessions', { rounds: '101' }, { rounds: 'At most 100 sessions.' }],
  ])('%s', (_name, change, problems) => {
    expect(readPresetDraft({ ...NEW_PRESET, name: 'Deep', ...change } as typeof NEW_PRESET)).toEqual({ problems });
  });

  it('sends whole seconds of a Pomodoro and the project link', () => {
    expect(readPresetDraft({ ...NEW_PRESET, name: ' Deep ', focusMinutes: '0.5', projectId: 'p', projectItemId: 'c' })).toEqual({
      body: { name: 'Deep', kind: 'pomodoro', focusSeconds: 30, shortBreakSeconds: 300, longBreakSeconds: 900, rounds: 4, projectId: 'p', projectItemId: 'c' },
    });
  });
});
