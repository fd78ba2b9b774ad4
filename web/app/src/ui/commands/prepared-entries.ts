/**
 * Filtered lists made ready for scoring: every text split into words once,
 * every distinct word given a number, and a whole list laid out in flat
 * arrays that are kept while its texts stay the same.
 */

export type Description = { primary: string; extra?: readonly string[] };

const TEXT_CACHE_LIMIT = 50_000;
const wordCache = new Map<string, string[]>();

/** Words of a text: accents dropped, lower case, split on everything but letters and digits. */
export function textWords(text: string): string[] {
  const cached = wordCache.get(text);
  if (cached) return cached;
  const words = text.normalize('NFD').replace(/\p{M}/gu, '').toLowerCase().split(/[^\p{L}\p{N}]+/u).filter(Boolean);
  if (wordCache.size >= TEXT_CACHE_LIMIT) wordCache.clear();
  wordCache.set(text, words);
  return words;
}

/** Every word seen so far, by number, so scores can be kept in flat arrays. */
export const vocabulary: string[] = [];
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
    if (preparedTexts.size >= TEXT_CACHE_LIMIT) preparedTexts.clear();
    preparedTexts.set(text, prepared);
  }
  return prepared;
}

/**
 * One side (primary or extra) of every entry of a list: entry i has the word
 * numbers `words[starts[i]]` up to `words[starts[i + 1]]` and its words run
 * together in `runs[i]`. All runs also stand in one text, `joined`, entry i's
 * at `joinedStarts[i]` and each followed by a space (which no word contains),
 * so that one search of the whole list never crosses two entries.
 */
export type PreparedSide = { words: Int32Array; starts: Int32Array; runs: string[]; joined: string; joinedStarts: Int32Array };

export type PreparedList = {
  primaries: string[];
  extras: (readonly string[])[];
  primary: PreparedSide;
  extra: PreparedSide;
};

function prepareSide(texts: readonly (readonly string[])[]): PreparedSide {
  const perEntry = texts.map((entryTexts) => entryTexts.map(prepareText));
  const starts = new Int32Array(texts.length + 1);
  const joinedStarts = new Int32Array(texts.length + 1);
  let wordCount = 0, joinedLength = 0;
  perEntry.forEach((parts, i) => {
    for (const part of parts) {
      wordCount += part.words.length;
      joinedLength += part.joined.length;
    }
    starts[i + 1] = wordCount;
    joinedStarts[i + 1] = ++joinedLength;
  });
  const words = new Int32Array(wordCount);
  const runs: string[] = [];
  perEntry.forEach((parts, i) => {
    let at = starts[i]!;
    for (const part of parts) {
      words.set(part.words, at);
      at += part.words.length;
    }
    runs.push(parts.length === 1 ? parts[0]!.joined : parts.map((part) => part.joined).join(''));
  });
  return { words, starts, runs, joined: runs.join(' ') + ' ', joinedStarts };
}

const NO_TEXTS: readonly string[] = [];

const sameTexts = (a: readonly string[], b: readonly string[]) => {
  if (a.length !== b.length) return false;
  for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
  return true;
};

function describes(list: PreparedList, descriptions: readonly Description[]): boolean {
  if (list.primaries.length !== descriptions.length) return false;
  for (let i = 0; i < descriptions.length; i++) {
    const description = descriptions[i]!;
    if (description.primary !== list.primaries[i] || !sameTexts(description.extra ?? NO_TEXTS, list.extras[i]!)) return false;
  }
  return true;
}

// Lists filtered lately, most recent first. Callers often rebuild the entry
// array on every keystroke, so a list is recognised by its texts, not by identity.
const recentLists: PreparedList[] = [];
const RECENT_LISTS = 4;

/** The prepared form of a list with these descriptions, reused while the texts stay the same. */
export function prepareList(descriptions: readonly Description[]): PreparedList {
  const known = recentLists.findIndex((list) => describes(list, descriptions));
  if (known >= 0) {
    const [list] = recentLists.splice(known, 1);
    recentLists.unshift(list!);
    return list!;
  }
  const primaries = descriptions.map((description) => description.primary);
  const extras = descriptions.map((description) => (description.extra?.length ? [...description.extra] : NO_TEXTS));
  const list = { primaries, extras, primary: prepareSide(primaries.map((primary) => [primary])), extra: prepareSide(extras) };
  recentLists.unshift(list);
  if (recentLists.length > RECENT_LISTS) recentLists.pop();
  return list;
}
