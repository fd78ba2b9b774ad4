/**
 * Command registry benchmark: the fuzzy filter over 10 000 entries for a
 * three-word query, and one key press dispatched through 20 scopes holding
 * 500 commands, each beside a plain peer measured in the same run and the
 * budget of one animation frame. Prints figures; never passes or fails.
 */
import { Window } from 'happy-dom';

const window = new Window({ url: 'http://localhost/' });
Object.assign(globalThis, {
  window, document: window.document, Element: window.Element, HTMLElement: window.HTMLElement,
  HTMLInputElement: window.HTMLInputElement, HTMLTextAreaElement: window.HTMLTextAreaElement,
  HTMLSelectElement: window.HTMLSelectElement, HTMLButtonElement: window.HTMLButtonElement,
  HTMLAnchorElement: window.HTMLAnchorElement, KeyboardEvent: window.KeyboardEvent,
});

const { fuzzyFilter } = await import('../../web/app/src/ui/commands/fuzzy-filter');
const { CommandRegistry } = await import('../../web/app/src/ui/commands/command-registry');
const { KeyDispatcher } = await import('../../web/app/src/ui/commands/key-dispatcher');

const FRAME_MS = 1000 / 60;
const COMMON = ['note', 'plan', 'review', 'weekly', 'goal', 'workout', 'recipe', 'timer', 'project', 'diagram', 'file', 'chat'];
const LETTERS = 'abcdefghijklmnopqrstuvwxyz';

/** A deterministic pseudo-random sequence, so every run filters the same entries. */
function random(seed: number) {
  let state = seed;
  return () => ((state = (state * 1103515245 + 12345) % 2 ** 31) / 2 ** 31);
}

function median(samples: number[]): number {
  const sorted = [...samples].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)]!;
}

function time(runs: number, work: () => void): number {
  for (let i = 0; i < 3; i++) work();
  const samples: number[] = [];
  for (let i = 0; i < runs; i++) {
    const start = performance.now();
    work();
    samples.push(performance.now() - start);
  }
  return median(samples);
}

const next = random(7);
// A vocabulary of a few thousand made-up words beside a few common ones, as titles in a real account have.
const WORDS = [...COMMON, ...Array.from({ length: 4000 }, () =>
  Array.from({ length: 3 + Math.floor(next() * 7) }, () => LETTERS[Math.floor(next() * LETTERS.length)]).join(''))];
const pick = () => WORDS[Math.floor(next() * WORDS.length)]!;
const entries = Array.from({ length: 10_000 }, (_, i) => ({
  title: `${pick()} ${pick()} ${pick()} ${i}`,
  extra: [pick(), pick()],
}));
const query = 'wekly revew plan';
const describe = (entry: (typeof entries)[number]) => ({ primary: entry.title, extra: entry.extra });

// Cold: every run brings query words not scored before. Warm: the same query again, as while typing goes on.
const coldQueries = Array.from({ length: 40 }, (_, i) => `${pick().slice(0, 5)} ${pick()} ${COMMON[i % COMMON.length]}`);
let coldRun = 0;
const fuzzyCold = time(30, () => fuzzyFilter(entries, coldQueries[coldRun++ % coldQueries.length]!, describe));
const fuzzy = time(30, () => fuzzyFilter(entries, query, describe));
const queryWords = query.split(' ');
const substring = time(30, () => entries.filter((e) => queryWords.every((q) => e.title.includes(q))));

const registry = new CommandRegistry({ apple: false });
const scopes = Array.from({ length: 20 }, (_, i) => `bench.scope${i}`);
for (const id of scopes) registry.defineScope({ id, title: id, kind: 'module' });
let ran = 0;
registry.registerCommands(Array.from({ length: 500 }, (_, i) => ({
  id: `bench.command${i}`,
  title: `Command ${i}`,
  category: 'Bench',
  scope: scopes[i % scopes.length]!,
  keys: [{ key: `mod+shift+${String.fromCharCode(97 + (i % 26))}` }, { key: `g ${String.fromCharCode(97 + (i % 26))} ${i % 10}` }],
  run: () => undefined,
})));
// The pressed key is bound only in the first module registered, so the whole chain is searched.
registry.registerCommands([{ id: 'bench.target', title: 'Target', category: 'Bench', scope: scopes[0]!, keys: [{ key: 'mod+shift+f9' }], run: () => { ran++; } }]);
for (const id of scopes) registry.registerModule(id);
const dispatcher = new KeyDispatcher(registry, () => undefined);
dispatcher.attach(window as unknown as Window & typeof globalThis);
registry.table();
const press = () => window.document.body.dispatchEvent(new window.KeyboardEvent('keydown', {
  key: 'F9', code: 'F9', ctrlKey: true, shiftKey: true, bubbles: true, cancelable: true,
}));
const batch = 200;
const dispatch = time(30, () => { for (let i = 0; i < batch; i++) press(); }) / batch;
dispatcher.cancel();
const quiet = new Window({ url: 'http://localhost/' });
const bareEvent = time(30, () => {
  for (let i = 0; i < batch; i++) quiet.document.body.dispatchEvent(new quiet.KeyboardEvent('keydown', { key: 'a', bubbles: true }));
}) / batch;

const ms = (value: number) => `${value.toFixed(3)} ms`;
console.log(`fuzzy filter, 10 000 entries, three words, new words: ${ms(fuzzyCold)} (goal under 8 ms; ${(fuzzyCold / FRAME_MS).toFixed(2)} of a ${FRAME_MS.toFixed(1)} ms frame; fuzzy / peer = ${(fuzzyCold / substring).toFixed(1)})`);
console.log(`fuzzy filter, the same query again:               ${ms(fuzzy)} (${(fuzzy / FRAME_MS).toFixed(2)} of a frame)`);
console.log(`  peer, plain substring filter:                      ${ms(substring)} (fuzzy / peer = ${(fuzzy / substring).toFixed(1)})`);
console.log(`key dispatch, 20 scopes, 500 commands:            ${ms(dispatch)} (goal under 0.2 ms; ${(dispatch / FRAME_MS).toFixed(4)} of a frame)`);
console.log(`  peer, the same event with no listener:          ${ms(bareEvent)} (dispatch / peer = ${(dispatch / bareEvent).toFixed(1)})`);
console.log(`  commands run: ${ran}`);
