/**
 * The type-to-filter ranking shared by the palette, the shortcuts page and
 * other filtered lists: word prefixes and substrings, small typing slips, and
 * words typed together.
 */

export type Description = { primary: string; extra?: readonly string[] };

const wordCache = new Map<string, string[]>();
const WORD_CACHE_LIMIT = 50_000;

/** Words of a text: accents dropped, lower case, split on everything but letters and digits. */
export function textWords(text: string): string[] {
  const cached = wordCache.get(text);
  if (cached) return cached;
  const words = text.normalize('NFD').replace(/\p{M}/gu, '').toLowerCase().split(/[^\p{L}\p{N}]+/u).filter(Boolean);
  if (wordCache.size >= WORD_CACHE_LIMIT) wordCache.clear();
  wordCache.set(text, words);
  return words;
}

/**
 * Edit distance with insertions, deletions, substitutions and swaps of two
 * adjacent characters; gives up (returns limit + 1) once the limit is passed.
 */
export function editDistance(a: string, b: string, limit: number): number {
  if (Math.abs(a.length - b.length) > limit) return limit + 1;
  let before: number[] = [];
  let previous = Array.from({ length: b.length + 1 }, (_, j) => j);
  for (let i = 1; i <= a.length; i++) {
    const current = [i];
    let rowBest = i;
    for (let j = 1; j <= b.length; j++) {
      const cost = a[i - 1] === b[j - 1] ? 0 : 1;
      let value = Math.min(previous[j]! + 1, current[j - 1]! + 1, previous[j - 1]! + cost);
      if (i > 1 && j > 1 && a[i - 1] === b[j - 2] && a[i - 2] === b[j - 1]) value = Math.min(value, before[j - 2]! + 1);
      current.push(value);
      if (value < rowBest) rowBest = value;
    }
    if (rowBest > limit) return limit + 1;
    before = previous;
    previous = current;
  }
  return previous[b.length]!;
}

const allowance = (length: number) => (length <= 3 ? 0 : length <= 5 ? 1 : 2);

/** How well one query word matches a list of words, from 0 (not at all) to 100 (an equal word). */
export function wordScore(query: string, words: readonly string[]): number {
  let best = 0;
  const allowed = allowance(query.length);
  for (const word of words) {
    if (word === query) return 100;
    if (word.startsWith(query)) best = Math.max(best, 90);
    else if (query.length >= 3 && word.includes(query)) best = Math.max(best, 60);
    else if (best < 50 && allowed > 0) {
      const distance = Math.min(editDistance(query, word, allowed), editDistance(query, word.slice(0, query.length), allowed));
      if (distance <= allowed) best = Math.max(best, 50 - 10 * distance);
    }
  }
  if (best < 55 && query.length >= 4 && words.join('').includes(query)) best = 55;
  return best;
}

/** Entries that match every word of the query, best first; equal scores keep their order. */
export function fuzzyFilter<T>(entries: readonly T[], query: string, describe: (entry: T) => Description): T[] {
  const queryWords = textWords(query);
  if (queryWords.length === 0) return [...entries];
  const scored: { entry: T; score: number; index: number }[] = [];
  entries.forEach((entry, index) => {
    const description = describe(entry);
    const primary = textWords(description.primary);
    const extra = description.extra?.length ? description.extra.flatMap(textWords) : [];
    let total = 0;
    for (const q of queryWords) {
      const score = Math.max(wordScore(q, primary), extra.length ? 0.6 * wordScore(q, extra) : 0);
      if (score === 0) return;
      total += score;
    }
    scored.push({ entry, score: total - 0.01 * description.primary.length, index });
  });
  scored.sort((a, b) => b.score - a.score || a.index - b.index);
  return scored.map((s) => s.entry);
}
