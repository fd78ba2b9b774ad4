import { describe, expect, it } from 'vitest';
import { DistancePattern } from './edit-distance';
import { editDistance, fuzzyFilter, textWords, type Description } from './fuzzy-filter';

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

/** The ranking rules read as plainly as possible, with no caches or shortcuts: the fast filter must agree with it. */
function straightforwardFilter<T>(entries: readonly T[], query: string, describe: (entry: T) => Description): T[] {
  const words = (text: string) => text.normalize('NFD').replace(/\p{M}/gu, '').toLowerCase().split(/[^\p{L}\p{N}]+/u).filter(Boolean);
  const distance = (a: string, b: string) => {
    const d = Array.from({ length: a.length + 1 }, (_, i) => Array.from({ length: b.length + 1 }, (_, j) => (i === 0 ? j : j === 0 ? i : 0)));
    for (let i = 1; i <= a.length; i++) {
      for (let j = 1; j <= b.length; j++) {
        d[i]![j] = Math.min(d[i - 1]![j]! + 1, d[i]![j - 1]! + 1, d[i - 1]![j - 1]! + (a[i - 1] === b[j - 1] ? 0 : 1));
        if (i > 1 && j > 1 && a[i - 1] === b[j - 2] && a[i - 2] === b[j - 1]) d[i]![j] = Math.min(d[i]![j]!, d[i - 2]![j - 2]! + 1);
      }
    }
    return d[a.length]![b.length]!;
  };
  const wordScore = (q: string, word: string) => {
    if (word === q) return 100;
    if (word.startsWith(q)) return 90;
    if (q.length >= 3 && word.includes(q)) return 60;
    const allowed = q.length <= 3 ? 0 : q.length <= 5 ? 1 : 2;
    const best = Math.min(distance(q, word), word.length > q.length ? distance(q, word.slice(0, q.length)) : Infinity);
    return best <= allowed ? 50 - 10 * best : 0;
  };
  const textScore = (q: string, texts: string[]) => {
    const best = Math.max(0, ...texts.map((word) => wordScore(q, word)));
    return best < 55 && q.length >= 4 && texts.join('').includes(q) ? 55 : best;
  };
  const queryWords = words(query);
  if (queryWords.length === 0) return [...entries];
  const scored = entries.flatMap((entry, index) => {
    const { primary, extra = [] } = describe(entry);
    const primaryWords = words(primary), extraWords = extra.flatMap(words);
    let total = 0;
    for (const q of queryWords) {
      const score = Math.max(textScore(q, primaryWords), extraWords.length ? 0.6 * textScore(q, extraWords) : 0);
      if (score === 0) return [];
      total += score;
    }
    return [{ entry, index, score: total - 0.01 * primary.length }];
  });
  return scored.sort((a, b) => b.score - a.score || a.index - b.index).map((s) => s.entry);
}

/** A deterministic pseudo-random source, so failures repeat. */
function seeded(seed: number) {
  let state = seed >>> 0;
  return () => {
    state = (state * 1664525 + 1013904223) >>> 0;
    return state / 2 ** 32;
  };
}

describe('fuzzy filter against the plain reading of its rules', () => {
  // Few letters, so that near misses, swaps and words typed together are common; a few accents, digits and other scripts.
  const LETTERS = 'abcdeabcdeabcdeÉé1日';
  const next = seeded(2026);
  const below = (n: number) => Math.floor(next() * n);
  const word = (length = 1 + below(9)) => Array.from({ length }, () => LETTERS[below(LETTERS.length)]).join('');
  const text = () => Array.from({ length: 1 + below(4) }, () => word(below(12) === 0 ? 33 + below(8) : undefined)).join(below(3) ? ' ' : '-');
  const slip = (w: string): string => {
    const at = below(Math.max(1, w.length));
    switch (below(7)) {
      case 0: return w.slice(0, at) + w.slice(at + 1);
      case 1: return w.slice(0, at) + word(1) + w.slice(at);
      case 2: return w.slice(0, at) + word(1) + w.slice(at + 1);
      case 3: return at + 1 < w.length ? w.slice(0, at) + w[at + 1] + w[at] + w.slice(at + 2) : w;
      case 4: return w.slice(0, 1 + at);
      case 5: return w.slice(at);
      default: return slip(slip(w));
    }
  };
  type Entry = { title: string; extra: string[] };
  const describeEntry = (entry: Entry) => ({ primary: entry.title, extra: entry.extra });
  const makeEntries = (count: number): Entry[] =>
    Array.from({ length: count }, () => ({ title: text(), extra: Array.from({ length: below(3) }, text) }));
  const makeQuery = (entries: Entry[]) =>
    Array.from({ length: 1 + below(3) }, () => {
      if (below(8) === 0) return word(33 + below(4));
      const entry = entries[below(entries.length)]!;
      const words = textWords(below(3) ? entry.title : entry.extra.join(' ') || entry.title);
      const at = below(words.length);
      const picked = below(4) === 0 ? words.slice(at, at + 2).join('') : words[at] ?? word();
      return below(3) ? slip(picked) : picked;
    }).join(' ');

  it('ranks generated lists exactly as the rules do', () => {
    for (let round = 0; round < 50; round++) {
      const entries = makeEntries(5 + below(40));
      for (let i = 0; i < 12; i++) {
        const query = makeQuery(entries);
        expect(fuzzyFilter(entries, query, describeEntry), query).toEqual(straightforwardFilter(entries, query, describeEntry));
      }
    }
  }, 30_000);

  it('ranks a list longer than its working buffers', () => {
    const entries = makeEntries(1500);
    for (let i = 0; i < 3; i++) {
      const query = makeQuery(entries);
      expect(fuzzyFilter(entries, query, describeEntry), query).toEqual(straightforwardFilter(entries, query, describeEntry));
    }
  }, 30_000);

  it('follows texts that change while the list stays the same', () => {
    const entries = [{ title: 'Weekly review', extra: ['plan'] }, { title: 'Groceries', extra: [] as string[] }];
    expect(fuzzyFilter(entries, 'plan', describeEntry)).toEqual([entries[0]]);
    entries[1]!.title = 'Plan groceries';
    entries[0]!.extra[0] = 'notes';
    expect(fuzzyFilter(entries, 'plan', describeEntry)).toEqual([entries[1]]);
    expect(fuzzyFilter([...entries].reverse(), 'review', describeEntry)).toEqual([entries[0]]);
  });

  it('measures word and prefix distances as the row-by-row computation does', () => {
    for (let i = 0; i < 5000; i++) {
      const query = word(1 + below(32)), target = below(2) ? slip(query) : word();
      const pattern = new DistancePattern(query);
      const limit = below(4) === 0 ? 40 : 1 + below(2);
      const expected = Math.min(
        limit + 1,
        editDistance(query, target, limit),
        target.length > query.length ? editDistance(query, target, limit, query.length) : limit + 1,
      );
      try {
        expect(pattern.distanceToWordOrPrefix(target, limit), `${query} ${target} within ${limit}`).toBe(expected);
      } finally {
        pattern.release();
      }
    }
  });
});
