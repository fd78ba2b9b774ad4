import { describe, expect, it } from 'vitest';
import { COLUMN_RULE, planColumns, type ColumnRow } from './column-plan';

const starting = ['To do', 'Doing', 'Done'];
const counts = { 'To do': 2, Doing: 1, Done: 0 };
const rows = (names: (string | [string | null, string])[]): ColumnRow[] =>
  names.map((entry, i) => (Array.isArray(entry) ? { key: String(i), from: entry[0], name: entry[1] } : { key: String(i), from: entry, name: entry }));

describe('planColumns', () => {
  it.each([
    ['unchanged', rows(starting), {}, { statuses: starting, renames: {}, orphans: [], changed: false }],
    ['a rename keeps the cards', rows([['To do', ' Backlog '], 'Doing', 'Done']), {},
      { statuses: ['Backlog', 'Doing', 'Done'], renames: { 'To do': 'Backlog' }, orphans: [], changed: true }],
    ['removing an empty column needs no target', rows(['To do', 'Doing']), {},
      { statuses: ['To do', 'Doing'], renames: {}, orphans: [], changed: true }],
    ['removing a column with cards sends them to the first column by default', rows(['To do', 'Done']), {},
      { statuses: ['To do', 'Done'], renames: { Doing: 'To do' }, orphans: [{ column: 'Doing', count: 1 }], changed: true }],
    ['or to the chosen one', rows(['To do', 'Done']), { Doing: 'Done' },
      { statuses: ['To do', 'Done'], renames: { Doing: 'Done' }, orphans: [{ column: 'Doing', count: 1 }], changed: true }],
    ['a new column and a move', rows(['Doing', 'To do', 'Done', [null, 'Later']]), {},
      { statuses: ['Doing', 'To do', 'Done', 'Later'], renames: {}, orphans: [], changed: true }],
  ])('%s', (_name, given, targets, expected) => {
    expect(planColumns(given, starting, counts, targets)).toEqual({ ok: true, ...expected });
  });

  it.each([
    ['an empty name', rows(['To do', [null, '  ']])],
    ['two names alike', rows(['To do', [null, 'To do ']])],
  ])('%s is refused', (_name, given) => {
    expect(planColumns(given, starting, counts, {})).toEqual({ ok: false, problem: COLUMN_RULE });
  });
});
