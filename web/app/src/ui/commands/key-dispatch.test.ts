import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Command, KeyboardSettings } from './command-types';
import { CommandRegistry } from './command-registry';
import { KeyDispatcher } from './key-dispatcher';
import { keySpecs } from './key-specs';
import { STANDARD_SCOPES } from './standard-scopes';

type Key = { key: string; code?: string; ctrl?: boolean; shift?: boolean; alt?: boolean; meta?: boolean; repeat?: boolean };

const codeOf = (key: string) => (/^[a-z]$/i.test(key) ? `Key${key.toUpperCase()}` : key === '?' ? 'Slash' : key);

let registry: CommandRegistry;
let dispatcher: KeyDispatcher;
let detach: () => void;
let ran: string[];
let announced: string[];

function command(id: string, keys: string[], extra: Partial<Command> = {}): Command {
  return { id, title: id, category: 'Test', scope: 'app', keys: keySpecs(keys), run: () => { ran.push(id); }, ...extra };
}

/** Presses a key on the focused element; answers whether the press was taken from the browser. */
function press(k: Key, target: Element = document.activeElement ?? document.body): boolean {
  const event = new KeyboardEvent('keydown', {
    key: k.key, code: k.code ?? codeOf(k.key), ctrlKey: k.ctrl, shiftKey: k.shift, altKey: k.alt, metaKey: k.meta,
    repeat: k.repeat, bubbles: true, cancelable: true,
  });
  // happy-dom reports AltGraph whenever Alt is down; a browser reports it only for the AltGr key.
  const modifierState = event.getModifierState.bind(event);
  Object.defineProperty(event, 'getModifierState', { value: (name: string) => name !== 'AltGraph' && modifierState(name) });
  target.dispatchEvent(event);
  return event.defaultPrevented;
}
function release(k: Key, target: Element = document.activeElement ?? document.body): void {
  target.dispatchEvent(new KeyboardEvent('keyup', { key: k.key, code: k.code ?? codeOf(k.key), bubbles: true }));
}

function setUp(commands: Command[], settings: KeyboardSettings = { singleKeyShortcuts: true }) {
  registry = new CommandRegistry({ apple: false });
  for (const scope of STANDARD_SCOPES) registry.defineScope(scope);
  registry.defineScope({ id: 'notes', title: 'Notes', kind: 'module' });
  registry.registerCommands(commands);
  registry.applySettings(settings);
  dispatcher = new KeyDispatcher(registry, (text) => announced.push(text));
  detach = dispatcher.attach(window);
}

function mount(html: string): void {
  document.body.innerHTML = html;
}

beforeEach(() => {
  ran = [];
  announced = [];
  document.body.innerHTML = '';
});
afterEach(() => detach?.());

const edit = (id: string) => ran.push(`edit:${id}`);

describe('dispatch decisions', () => {
  const commands = () => [
    command('app.search.open', ['mod+k']),
    command('app.help', ['?']),
    command('app.go.notes', ['g n']),
    command('notes.new', ['mod+alt+n'], { scope: 'notes' }),
    command('editor.undo', ['mod+z'], { scope: 'editor.text', enabled: (c) => typeof c.edit === 'function', run: ({ context }) => (context.edit as typeof edit)('undo') }),
    command('editor.newline', ['enter'], { scope: 'editor.text', run: () => { ran.push('newline'); } }),
    command('notes.table.cell.next', ['tab'], { scope: 'notes.table.cell' }),
    command('dialog.only', ['mod+j'], { scope: 'layer' }),
  ];

  type Case = [name: string, html: string, focus: string | null, keys: Key[], settings: KeyboardSettings, outcome: string[], taken: boolean];
  it.each<Case>([
    ['mod+k on the page opens search', '<div></div>', null, [{ key: 'k', ctrl: true }], {}, ['app.search.open'], true],
    ['mod+k in a text input still opens search', '<input id="f">', '#f', [{ key: 'k', ctrl: true }], {}, ['app.search.open'], true],
    ['mod+k inside an editor text region opens search', '<div id="ed" contenteditable="true"></div>', '#ed', [{ key: 'k', ctrl: true }], {}, ['app.search.open'], true],
    ['a plain letter in an input never reaches commands', '<input id="f">', '#f', [{ key: '?', shift: true }], {}, [], false],
    ['? on the page opens help', '<button id="b">x</button>', '#b', [{ key: '?', shift: true }], {}, ['app.help'], true],
    ['g then n with single keys on opens notes', '<div></div>', null, [{ key: 'g' }, { key: 'n' }], { singleKeyShortcuts: true }, ['app.go.notes'], true],
    ['g then n with single keys off does nothing', '<div></div>', null, [{ key: 'g' }, { key: 'n' }], { singleKeyShortcuts: false }, [], false],
    ['typing gn in a text field never navigates', '<textarea id="t"></textarea>', '#t', [{ key: 'g' }, { key: 'n' }], {}, [], false],
    ['typing gn in an editor region never navigates', '<div id="ed"></div>', '#ed', [{ key: 'g' }, { key: 'n' }], {}, [], false],
    ['a module command works while the module is active', '<div></div>', null, [{ key: 'n', ctrl: true, alt: true }], {}, ['notes.new'], true],
    ['mod+z in an input is left to the input', '<input id="f">', '#f', [{ key: 'z', ctrl: true }], {}, [], false],
    ['mod+z in an editor region runs the editor command', '<div id="ed"></div>', '#ed', [{ key: 'z', ctrl: true }], {}, ['edit:undo'], true],
    ['enter on a button is left to the button', '<button id="b">x</button>', '#b', [{ key: 'Enter' }], {}, [], false],
    ['a table cell is a barrier: text commands stop there', '<div id="ed"><div id="cell"></div></div>', '#cell', [{ key: 'Enter' }], {}, [], false],
    ['the cell still takes its own keys', '<div id="ed"><div id="cell"></div></div>', '#cell', [{ key: 'Tab' }], {}, ['notes.table.cell.next'], true],
    ['a rebound command answers to its new key', '<div></div>', null, [{ key: 'k', ctrl: true }, { key: 'u', ctrl: true }], { overrides: { 'app.search.open': ['mod+u'] } }, ['app.search.open'], true],
    ['an unbound command answers to nothing', '<div></div>', null, [{ key: '?', shift: true }], { overrides: { 'app.help': [] } }, [], false],
    ['focus in a modal dialog shuts out page commands', '<div role="dialog" aria-modal="true"><button id="b">x</button></div>', '#b', [{ key: 'k', ctrl: true }], {}, [], false],
    ['a dialog layer shuts out page commands', '<div role="dialog" id="dlg"><button id="b">x</button></div>', '#b', [{ key: 'k', ctrl: true }], {}, [], false],
  ])('%s', (_name, html, focus, keys, settings, outcome, taken) => {
    setUp(commands(), { singleKeyShortcuts: true, ...settings });
    mount(html);
    const stopModule = registry.registerModule('notes');
    const editor = document.querySelector('#ed');
    if (editor) registry.registerRegion(editor, 'editor.text', { context: { edit } });
    const cell = document.querySelector('#cell');
    if (cell) registry.registerRegion(cell, 'notes.table.cell');
    const dialog = document.querySelector('#dlg');
    if (dialog) registry.openLayer(dialog);
    const target = focus ? document.querySelector<HTMLElement>(focus)! : document.body;
    target.focus?.();
    let anyTaken = false;
    for (const key of keys) anyTaken = press(key, target) || anyTaken;
    expect(ran).toEqual(outcome);
    expect(anyTaken).toBe(taken);
    stopModule();
  });

  it('uses the primary region when focus is on the page body', () => {
    setUp(commands());
    mount('<div id="ed"></div>');
    registry.registerRegion(document.querySelector('#ed')!, 'editor.text', { primary: true, context: { edit } });
    press({ key: 'z', ctrl: true }, document.body);
    expect(ran).toEqual(['edit:undo']);
  });

  it('a dialog layer takes its own commands', () => {
    setUp(commands());
    mount('<div id="dlg"><button id="b">x</button></div>');
    registry.openLayer(document.querySelector('#dlg')!);
    press({ key: 'j', ctrl: true }, document.querySelector('#b')!);
    expect(ran).toEqual(['dialog.only']);
  });
});

describe('ranks, conditions and repeats', () => {
  it('runs the highest ranked binding that is enabled, and falls through disabled ones', () => {
    let open = true;
    setUp([
      command('low', ['escape'], { keys: keySpecs(['escape'], { rank: 'low' }) }),
      command('high', ['escape'], { keys: keySpecs(['escape'], { rank: 'high' }), enabled: () => open }),
    ]);
    press({ key: 'Escape' }, document.body);
    open = false;
    press({ key: 'Escape' }, document.body);
    expect(ran).toEqual(['high', 'low']);
  });

  it('a mutating command is disabled while read-only, except when the program calls it', () => {
    setUp([command('notes.rename', ['f2'], { scope: 'notes', mutates: true })]);
    registry.registerModule('notes', { readOnly: true });
    expect(press({ key: 'F2' }, document.body)).toBe(false);
    expect(registry.run('notes.rename', { source: 'menu' })).toBe(false);
    expect(registry.run('notes.rename', { source: 'api' })).toBe(true);
    expect(ran).toEqual(['notes.rename']);
  });

  it('key repeat fires again only for repeating bindings, and is swallowed otherwise', () => {
    setUp([
      command('move', [], { keys: keySpecs(['arrowdown'], { repeat: true }) }),
      command('open', ['enter']),
    ]);
    press({ key: 'ArrowDown' }, document.body);
    press({ key: 'ArrowDown', repeat: true }, document.body);
    press({ key: 'Enter' }, document.body);
    expect(press({ key: 'Enter', repeat: true }, document.body)).toBe(true);
    expect(ran).toEqual(['move', 'move', 'open']);
  });

  it('a key that only swallows an old default takes the press and runs nothing', () => {
    setUp([command('editor.cursor.char-left', ['arrowleft'], { scope: 'editor.text', nativeFallback: true })], {
      overrides: { 'editor.cursor.char-left': ['alt+h'] },
    });
    mount('<div id="ed"></div>');
    registry.registerRegion(document.querySelector('#ed')!, 'editor.text');
    expect(press({ key: 'ArrowLeft' }, document.querySelector('#ed')!)).toBe(true);
    expect(ran).toEqual([]);
    press({ key: 'h', alt: true }, document.querySelector('#ed')!);
    expect(ran).toEqual(['editor.cursor.char-left']);
  });

  it('native keys are listed but left to the browser', () => {
    setUp([command('copy', [], { keys: [{ key: 'mod+c', native: true }] })]);
    expect(press({ key: 'c', ctrl: true }, document.body)).toBe(false);
    expect(registry.shortcuts('copy')).toEqual(['Ctrl+C']);
  });

  it('arguments that do not fit the schema do nothing', async () => {
    const v = await import('valibot');
    setUp([command('notes.open', [], { args: v.object({ id: v.string(), title: v.string() }) })], {
      custom: [{ key: 'mod+alt+1', command: 'notes.open', args: { id: 'n1', title: 'Plans' } }],
    });
    const seen: unknown[] = [];
    registry.registerCommands([{ ...registry.command('notes.open')!, run: ({ args }) => { seen.push(args); } }]);
    press({ key: '1', code: 'Digit1', ctrl: true, alt: true }, document.body);
    expect(registry.run('notes.open', { source: 'api', args: { id: 3 } })).toBe(false);
    expect(seen).toEqual([{ id: 'n1', title: 'Plans' }]);
  });

  it('an exclusive command ignores a second trigger while it runs', async () => {
    let finish!: () => void;
    setUp([command('sync', ['mod+e'], { exclusive: true, run: () => { ran.push('sync'); return new Promise<void>((r) => { finish = r; }); } })]);
    press({ key: 'e', ctrl: true }, document.body);
    press({ key: 'e', ctrl: true }, document.body);
    finish();
    await Promise.resolve();
    await Promise.resolve();
    press({ key: 'e', ctrl: true }, document.body);
    expect(ran).toEqual(['sync', 'sync']);
  });
});

describe('sequences', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  const goCommands = () => [
    command('app.go.notes', ['g n']),
    command('app.go.goals', ['g g']),
    command('app.help', ['mod+; /']),
    command('archived', ['g a'], { enabled: () => false, title: 'Open archive' }),
  ];

  it('an unbound second key announces that it is not a shortcut', () => {
    setUp(goCommands());
    press({ key: 'g' }, document.body);
    expect(press({ key: 'x' }, document.body)).toBe(true);
    expect(announced).toEqual(['That is not a shortcut']);
    expect(ran).toEqual([]);
  });

  it('Escape ends a sequence quietly', () => {
    setUp(goCommands());
    press({ key: 'g' }, document.body);
    press({ key: 'Escape' }, document.body);
    press({ key: 'n' }, document.body);
    expect(announced).toEqual([]);
    expect(ran).toEqual([]);
  });

  it('a sequence is dropped silently after 3 seconds', () => {
    setUp(goCommands());
    press({ key: 'g' }, document.body);
    vi.advanceTimersByTime(3000);
    expect(press({ key: 'n' }, document.body)).toBe(false);
    expect(ran).toEqual([]);
    expect(announced).toEqual([]);
  });

  it('completes just before the time-out', () => {
    setUp(goCommands());
    press({ key: 'g' }, document.body);
    vi.advanceTimersByTime(2999);
    press({ key: 'n' }, document.body);
    expect(ran).toEqual(['app.go.notes']);
  });

  it('shows the hint after 400 ms with each continuation', () => {
    setUp(goCommands());
    press({ key: 'g' }, document.body);
    vi.advanceTimersByTime(399);
    expect(dispatcher.hint()).toBeNull();
    vi.advanceTimersByTime(1);
    expect(dispatcher.hint()).toEqual([
      { title: 'app.go.notes', keys: 'N' },
      { title: 'app.go.goals', keys: 'G' },
      { title: 'Open archive', keys: 'A' },
    ]);
    press({ key: 'g' }, document.body);
    expect(dispatcher.hint()).toBeNull();
    expect(ran).toEqual(['app.go.goals']);
  });

  it('a disabled command at the end of a sequence says it is not available', () => {
    setUp(goCommands());
    press({ key: 'g' }, document.body);
    press({ key: 'a' }, document.body);
    expect(announced).toEqual(["Open archive isn't available"]);
  });

  it('the leader stroke opens a two-stroke shortcut, also from a text field', () => {
    setUp(goCommands());
    mount('<input id="f">');
    const input = document.querySelector('#f')!;
    press({ key: ';', code: 'Semicolon', ctrl: true }, input);
    press({ key: '/', code: 'Slash' }, input);
    expect(ran).toEqual(['app.help']);
  });

  it('modifier presses do not end a pending sequence; leaving the window does', () => {
    setUp(goCommands());
    press({ key: 'g' }, document.body);
    press({ key: 'Shift', code: 'ShiftLeft', shift: true }, document.body);
    press({ key: 'n' }, document.body);
    press({ key: 'g' }, document.body);
    window.dispatchEvent(new Event('blur'));
    press({ key: 'n' }, document.body);
    expect(ran).toEqual(['app.go.notes']);
  });

  it('a press while composing text cancels the sequence', () => {
    setUp(goCommands());
    press({ key: 'g' }, document.body);
    document.body.dispatchEvent(new KeyboardEvent('keydown', { key: 'Process', bubbles: true, cancelable: true }));
    press({ key: 'n' }, document.body);
    expect(ran).toEqual([]);
  });
});

describe('long presses and holds', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it('a long press runs after 400 ms; releasing earlier runs the ordinary binding', () => {
    setUp([command('peek', ['long:space']), command('play', ['space'])]);
    press({ key: ' ', code: 'Space' }, document.body);
    vi.advanceTimersByTime(200);
    release({ key: ' ', code: 'Space' }, document.body);
    press({ key: ' ', code: 'Space' }, document.body);
    vi.advanceTimersByTime(400);
    expect(press({ key: ' ', code: 'Space', repeat: true }, document.body)).toBe(true);
    release({ key: ' ', code: 'Space' }, document.body);
    expect(ran).toEqual(['play', 'peek']);
  });

  it.each([
    ['released', (k: Key) => release(k, document.body)],
    ['cancelled', () => window.dispatchEvent(new Event('blur'))],
    ['cancelled', () => { Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true }); document.dispatchEvent(new Event('visibilitychange')); }],
  ])('a held command ends %s', (how, end) => {
    const ends: string[] = [];
    setUp([command('pan', ['h'], { whileHeld: true, run: ({ hold }) => hold!.onEnd((h) => ends.push(h)) })]);
    press({ key: 'h' }, document.body);
    expect(press({ key: 'h', repeat: true }, document.body)).toBe(true);
    end({ key: 'h' });
    expect(ends).toEqual([how]);
    Object.defineProperty(document, 'visibilityState', { value: 'visible', configurable: true });
  });

  it('letting go of a held modifier cancels the hold', () => {
    const ends: string[] = [];
    setUp([command('zoom', ['shift+z'], { whileHeld: true, run: ({ hold }) => hold!.onEnd((h) => ends.push(h)) })]);
    const event = new KeyboardEvent('keydown', { key: 'Z', code: 'KeyZ', shiftKey: true, bubbles: true, cancelable: true });
    document.body.dispatchEvent(event);
    release({ key: 'Shift', code: 'ShiftLeft' }, document.body);
    expect(ends).toEqual(['cancelled']);
  });
});
