import { describe, expect, it } from 'vitest';
import { buildBindings } from './active-bindings';
import type { Command } from './command-types';
import { keySpecs } from './key-specs';
import { normaliseOverrides, readKeyboardSettings, withOverride } from './keyboard-settings';

const run = () => undefined;
const left: Command = {
  id: 'editor.cursor.char-left', title: 'Move left', category: 'Text editing', scope: 'editor.text', nativeFallback: true,
  keys: keySpecs(['arrowleft', 'ctrl+b@mac'], { repeat: true }), run,
};
const help: Command = { id: 'app.help', title: 'Keyboard shortcuts', category: 'App', scope: 'app', keys: keySpecs(['?', 'mod+; /']), run };
const search: Command = { id: 'app.search.open', title: 'Search', category: 'App', scope: 'app', keys: [{ key: 'mod+k', rank: 'high' }], run };
const commands = new Map([left, help, search].map((c) => [c.id, c]));

const texts = (table: ReturnType<typeof buildBindings>, id: string) =>
  (table.byCommand.get(id) ?? []).map((b) => (b.swallowOnly ? `swallow ${b.text}` : b.text));

describe('building the bindings', () => {
  it('takes the platform defaults', () => {
    expect(texts(buildBindings(commands.values(), {}, false), left.id)).toEqual(['arrowleft']);
    expect(texts(buildBindings(commands.values(), {}, true), left.id)).toEqual(['arrowleft', 'ctrl+b']);
  });

  it('keeps swallowing the old default keys of a rebound cursor command', () => {
    const table = buildBindings(commands.values(), { overrides: { [left.id]: ['alt+j'] } }, true);
    expect(texts(table, left.id)).toEqual(['alt+j', 'swallow arrowleft', 'swallow ctrl+b']);
  });

  it('reuses the default options of a key kept in an override', () => {
    const table = buildBindings(commands.values(), { overrides: { [search.id]: ['mod+k', 'mod+shift+f'] } }, false);
    expect(table.byCommand.get(search.id)!.map((b) => b.rank)).toEqual(['high', 'default']);
  });

  it('an empty override unbinds; invalid strings and unknown custom commands are skipped', () => {
    const table = buildBindings(commands.values(), {
      overrides: { [help.id]: [] },
      custom: [{ key: 'Mod+X', command: help.id }, { key: 'mod+alt+1', command: 'gone.command' }, { key: 'mod+alt+2', command: help.id, args: { id: 'a', title: 'A' } }],
    }, false);
    expect(texts(table, help.id)).toEqual(['mod+alt+2']);
    expect(table.byCommand.get(help.id)![0]!.args).toEqual({ id: 'a', title: 'A' });
  });

  it('indexes by first stroke in rank order and leaves native keys out', () => {
    const low: Command = { id: 'low', title: 'Low', category: 'T', scope: 'app', keys: [{ key: 'mod+k', rank: 'low' }], run };
    const native: Command = { id: 'copy', title: 'Copy', category: 'T', scope: 'app', keys: [{ key: 'mod+c', native: true }], run };
    const table = buildBindings([low, search, native], {}, false);
    expect(table.byFirstStroke.get('mod+k')!.map((b) => b.command.id)).toEqual(['app.search.open', 'low']);
    expect(table.byFirstStroke.has('mod+c')).toBe(false);
    expect(table.byFirstStroke.get('mod+;')).toBeUndefined();
  });
});

describe('override normalisation', () => {
  it.each<[string, string[], boolean]>([
    ['the same keys in another order', ['mod+; /', '?'], false],
    ['the same keys with a repeat', ['?', '?', 'mod+; /'], false],
    ['a key fewer', ['?'], true],
    ['no keys at all', [], true],
    ['a different key', ['?', 'mod+; h'], true],
  ])('%s is stored: %s', (_name, keys, stored) => {
    const settings = withOverride({ overrides: { other: ['x'] } }, help, keys, false);
    expect(help.id in settings.overrides!).toBe(stored);
    expect(settings.overrides!.other).toEqual(['x']);
  });

  it('drops stored overrides equal to the defaults, keeps those of unknown commands', () => {
    const settings = normaliseOverrides({ overrides: { [help.id]: ['?', 'mod+; /'], [search.id]: ['mod+j'], later: ['mod+l'] } }, commands, false);
    expect(settings.overrides).toEqual({ [search.id]: ['mod+j'], later: ['mod+l'] });
  });

  it.each([
    [undefined, {}],
    ['nonsense', {}],
    [{ overrides: { a: 'mod+k' } }, {}],
    [{ singleKeyShortcuts: false, custom: [{ key: 'g x', command: 'a' }] }, { singleKeyShortcuts: false, custom: [{ key: 'g x', command: 'a' }] }],
  ])('reads %j as %j', (stored, expected) => {
    expect(readKeyboardSettings(stored)).toEqual(expected);
  });
});
