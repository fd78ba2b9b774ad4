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

// Rows reused by every distance computation, so filtering long lists allocates nothing per word.
let rowBefore = new Int32Array(64);
let rowPrevious = new Int32Array(64);
let rowCurrent = new Int32Array(64);

/**
 * Edit distance between a and the first bLength characters of b, with
 * insertions, deletions, substitutions and swaps of two adjacent characters;
 * gives up (returns limit + 1) once the limit is passed.
 */
export function editDistance(a: string, b: string, limit: number, bLength = b.length): number {
  if (Math.abs(a.length - bLength) > limit) return limit + 1;
  if (rowPrevious.length <= bLength) {
    rowBefore = new Int32Array(bLength + 1);
    rowPrevious = new Int32Array(bLength + 1);
    rowCurrent = new Int32Array(bLength + 1);
  }
  let before = rowBefore, previous = rowPrevious, current = rowCurrent;
  for (let j = 0; j <= bLength; j++) previous[j] = j;
  for (let i = 1; i <= a.length; i++) {
    current[0] = i;
    let rowBest = i;
    const ai = a.charCodeAt(i - 1);
    for (let j = 1; j <= bLength; j++) {
      const bj = b.charCodeAt(j - 1);
      let value = Math.min(previous[j]! + 1, current[j - 1]! + 1, previous[j - 1]! + (ai === bj ? 0 : 1));
      if (i > 1 && j > 1 && ai === b.charCodeAt(j - 2) && a.charCodeAt(i - 2) === bj) value = Math.min(value, before[j - 2]! + 1);
      current[j] = value;
      if (value < rowBest) rowBest = value;
    }
    if (rowBest > limit) return limit + 1;
    const spare = before;
    before = previous;
    previous = current;
    current = spare;
  }
  return previous[bLength]!;
}

const allowance = (length: number) => (length <= 3 ? 0 : length <= 5 ? 1 : 2);

/** How well a query word matches one word: 100 equal, 90 prefix, 60 substring, 50 less 10 per edit, else 0. */
function singleWordScore(query: string, word: string): number {
  if (word === query) return 100;
  if (word.startsWith(query)) return 90;
  if (query.length >= 3 && word.includes(query)) return 60;
  const allowed = allowance(query.length);
  if (allowed === 0) return 0;
  const distance = Math.min(
    editDistance(query, word, allowed),
    word.length > query.length ? editDistance(query, word, allowed, query.length) : allowed + 1,
  );
  return distance <= allowed ? 50 - 10 * distance : 0;
}

/** Every word seen so far gets a number, so scores can be kept in flat arrays. */
const vocabulary: string[] = [];
const wordNumbers = new Map<string, number>();

function wordNumber(word: string): number {
  let number = wordNumbers.get(word);
  if (number === undefined) {
    number = vocabulary.push(word) - 1;
    wordNumbers.set(word, number);
  }
  return number;
}

type PreparedText = { words: Int32Array; joined: string };

const preparedTexts = new Map<string, PreparedText>();

function prepareText(text: string): PreparedText {
  let prepared = preparedTexts.get(text);
  if (!prepared) {
    const words = textWords(text);
    prepared = { words: Int32Array.from(words, wordNumber), joined: words.join('') };
    if (preparedTexts.size >= WORD_CACHE_LIMIT) preparedTexts.clear();
    preparedTexts.set(text, prepared);
  }
  return prepared;
}

/** An entry's texts made ready for scoring; kept per entry object while its texts stay the same. */
type PreparedEntry = { primary: string; extra: readonly string[]; primaryText: PreparedText; extraText: PreparedText };

const preparedEntries = new WeakMap<object, PreparedEntry>();

const sameTexts = (a: readonly string[], b: readonly string[]) => a.length === b.length && a.every((text, i) => text === b[i]);

function prepareExtra(texts: readonly string[]): PreparedText {
  if (texts.length === 1) return prepareText(texts[0]!);
  const parts = texts.map(prepareText);
  const words = new Int32Array(parts.reduce((sum, part) => sum + part.words.length, 0));
  let at = 0;
  for (const part of parts) {
    words.set(part.words, at);
    at += part.words.length;
  }
  return { words, joined: parts.map((part) => part.joined).join('') };
}

const NO_TEXTS: readonly string[] = [];
const EMPTY: PreparedText = { words: new Int32Array(0), joined: '' };

function prepareEntry(entry: unknown, description: Description): PreparedEntry {
  const extra = description.extra ?? NO_TEXTS;
  const keyed = typeof entry === 'object' && entry !== null;
  const known = keyed ? preparedEntries.get(entry) : undefined;
  if (known && known.primary === description.primary && sameTexts(known.extra, extra)) return known;
  const prepared = {
    primary: description.primary,
    extra: [...extra],
    primaryText: prepareText(description.primary),
    extraText: extra.length ? prepareExtra(extra) : EMPTY,
  };
  if (keyed) preparedEntries.set(entry, prepared);
  return prepared;
}

/** One query word, with the scores it has already given to words (-1: not yet). */
type QueryWord = { text: string; scores: Int8Array };

/** Scores of recent query words, kept while typing goes on so earlier words are not scored again. */
const recentQueryWords = new Map<string, Int8Array>();
const RECENT_QUERY_WORDS = 32;

function queryWord(text: string): QueryWord {
  let scores = recentQueryWords.get(text);
  if (!scores || scores.length < vocabulary.length) {
    const grown = new Int8Array(vocabulary.length + 1024).fill(-1);
    if (scores) grown.set(scores);
    scores = grown;
    if (recentQueryWords.size >= RECENT_QUERY_WORDS) recentQueryWords.clear();
    recentQueryWords.set(text, scores);
  }
  return { text, scores };
}

/** How well one query word matches a text's words, from 0 (not at all) to 100 (an equal word). */
function textScore(query: QueryWord, text: PreparedText): number {
  let best = 0;
  const { words } = text;
  for (let i = 0; i < words.length; i++) {
    const number = words[i]!;
    let score = query.scores[number]!;
    if (score < 0) {
      score = singleWordScore(query.text, vocabulary[number]!);
      query.scores[number] = score;
    }
    if (score > best) best = score;
    if (best === 100) return best;
  }
  if (best < 55 && query.text.length >= 4 && text.joined.includes(query.text)) best = 55;
  return best;
}

/** Entries that match every word of the query, best first; equal scores keep their order. */
export function fuzzyFilter<T>(entries: readonly T[], query: string, describe: (entry: T) => Description): T[] {
  const words = textWords(query);
  if (words.length === 0) return [...entries];
  const prepared = entries.map((entry) => prepareEntry(entry, describe(entry)));
  const queryWords = words.map(queryWord);
  const scored: { entry: T; score: number; index: number }[] = [];
  prepared.forEach(({ primary, primaryText, extraText }, index) => {
    let total = 0;
    for (const q of queryWords) {
      const score = Math.max(textScore(q, primaryText), extraText.words.length ? 0.6 * textScore(q, extraText) : 0);
      if (score === 0) return;
      total += score;
    }
    scored.push({ entry: entries[index]!, score: total - 0.01 * primary.length, index });
  });
  scored.sort((a, b) => b.score - a.score || a.index - b.index);
  return scored.map((s) => s.entry);
}
