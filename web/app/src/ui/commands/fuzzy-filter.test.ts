import { describe, expect, it } from 'vitest';
import { editDistance, fuzzyFilter, textWords } from './fuzzy-filter';

const apps = ['Dashboard', 'Chats', 'Projects', 'Notes', 'Files', 'Diagrams', 'Schedule', 'Fitness', 'Nutrition', 'Metrics', 'Goals', 'Flashcards', 'Timers'];
const byTitle = (title: string) => ({ primary: title });

describe('fuzzy filter', () => {
  it('splits text into plain lower-case words', () => {
    expect(textWords('Crème brûlée — 2 Portions!')).toEqual(['creme', 'brulee', '2', 'portions']);
  });

  it('counts a swap of adjacent letters as one edit', () => {
    expect(editDistance('notse', 'notes', 2)).toBe(1);
    expect(editDistance('abc', 'xyz', 1)).toBe(2);
  });

  it('finds Notes for notse, and no does not match Diagrams', () => {
    expect(fuzzyFilter(apps, 'notse', byTitle)).toContain('Notes');
    expect(fuzzyFilter(['Diagrams'], 'no', byTitle)).toEqual([]);
  });

  it('keeps every entry in order for an empty query', () => {
    expect(fuzzyFilter(apps, ' - ', byTitle)).toEqual(apps);
  });

  it.each<[string, string, string[], string[]]>([
    ['an equal word beats a prefix', 'go', ['Goals overview', 'Go'], ['Go', 'Goals overview']],
    ['a prefix beats a substring', 'log', ['Catalog', 'Logbook'], ['Logbook', 'Catalog']],
    ['a substring needs three letters', 'at', ['Chats', 'Attach'], ['Attach']],
    ['short words allow no slips', 'nte', ['Notes'], []],
    ['four letters allow one slip', 'fils', ['Files', 'Fitness'], ['Files']],
    ['six letters allow two slips', 'schdul', ['Schedule'], ['Schedule']],
    ['but not three', 'xchdul', ['Schedule'], []],
    ['words typed together still match', 'flashcard', ['Flash card review'], ['Flash card review']],
    ['every query word must match', 'go notes', ['Go to Notes', 'Go to Files'], ['Go to Notes']],
    ['a shorter title wins a tie', 'notes', ['Notes archive', 'Notes'], ['Notes', 'Notes archive']],
    ['equal scores keep their order', 'go', ['Go b', 'Go a'], ['Go b', 'Go a']],
  ])('%s', (_name, query, titles, expected) => {
    expect(fuzzyFilter(titles, query, byTitle)).toEqual(expected);
  });

  it('weighs extra words at 0.6 of the primary text', () => {
    const entries = [
      { title: 'Open the list', extra: ['search'] },
      { title: 'Search', extra: [] },
      { title: 'Unrelated', extra: [] },
    ];
    const found = fuzzyFilter(entries, 'search', (e) => ({ primary: e.title, extra: e.extra }));
    expect(found.map((e) => e.title)).toEqual(['Search', 'Open the list']);
  });
});
