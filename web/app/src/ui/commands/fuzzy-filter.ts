/**
 * The type-to-filter ranking shared by the palette, the shortcuts page and
 * other filtered lists: word prefixes and substrings, small typing slips, and
 * words typed together.
 */
import { DistancePattern, editDistance, PATTERN_LIMIT } from './edit-distance';
import { prepareList, textWords, vocabulary, type Description, type PreparedSide } from './prepared-entries';

export type { Description } from './prepared-entries';
export { editDistance } from './edit-distance';
export { textWords } from './prepared-entries';

const allowance = (length: number) => (length <= 3 ? 0 : length <= 5 ? 1 : 2);

/** How well a query word matches one word: 100 equal, 90 prefix, 60 substring, 50 less 10 per edit, else 0. */
function singleWordScore(query: string, pattern: DistancePattern | null, word: string): number {
  if (word === query) return 100;
  if (word.startsWith(query)) return 90;
  if (query.length >= 3 && word.includes(query)) return 60;
  const allowed = allowance(query.length);
  if (allowed === 0) return 0;
  const distance = pattern
    ? pattern.distanceToWordOrPrefix(word, allowed)
    : Math.min(
        editDistance(query, word, allowed),
        word.length > query.length ? editDistance(query, word, allowed, query.length) : allowed + 1,
      );
  return distance <= allowed ? 50 - 10 * distance : 0;
}

/** Scores of recent query words per word number (-1: not yet), kept while typing goes on so earlier words are not scored again. */
const recentQueryWords = new Map<string, Int8Array>();
const RECENT_QUERY_WORDS = 32;

function queryWordScores(text: string): Int8Array {
  let scores = recentQueryWords.get(text);
  if (!scores || scores.length < vocabulary.length) {
    const grown = new Int8Array(vocabulary.length + 1024).fill(-1);
    if (scores) grown.set(scores);
    scores = grown;
    if (recentQueryWords.size >= RECENT_QUERY_WORDS) recentQueryWords.clear();
    recentQueryWords.set(text, scores);
  }
  return scores;
}

// Buffers reused by every filtering, grown to the longest list seen.
let totals = new Float64Array(1024);
let candidates = new Int32Array(1024);
let primaryRuns = new Int32Array(1024);
let extraRuns = new Int32Array(1024);
let runStamp = 0;

function reserve(length: number) {
  if (totals.length >= length) return;
  totals = new Float64Array(length);
  candidates = new Int32Array(length);
  primaryRuns = new Int32Array(length);
  extraRuns = new Int32Array(length);
  runStamp = 0;
}

/** Marks with the stamp every entry whose words, run together, contain the query word. */
function markRuns(side: PreparedSide, query: string, marks: Int32Array, stamp: number) {
  const { joined, joinedStarts } = side;
  let at = joined.indexOf(query);
  while (at >= 0) {
    let low = 0, high = joinedStarts.length - 1;
    while (high - low > 1) {
      const middle = (low + high) >> 1;
      if (joinedStarts[middle]! <= at) low = middle;
      else high = middle;
    }
    marks[low] = stamp;
    at = joined.indexOf(query, joinedStarts[low + 1]!);
  }
}

/**
 * Adds each candidate's score for one query word to its total, and keeps
 * only the candidates that match it; returns how many remain.
 */
function scoreQueryWord(query: string, primary: PreparedSide, extra: PreparedSide, count: number): number {
  const scores = queryWordScores(query);
  const pattern = query.length <= PATTERN_LIMIT && allowance(query.length) > 0 ? new DistancePattern(query) : null;
  const runsTogether = query.length >= 4;
  // With many candidates left, one search of the whole list finds every run that holds the word;
  // with few, each candidate that needs it is searched on its own.
  const searchWholeList = runsTogether && count * 16 >= primary.runs.length;
  const stamp = ++runStamp;
  if (searchWholeList) {
    markRuns(primary, query, primaryRuns, stamp);
    markRuns(extra, query, extraRuns, stamp);
  }
  const sideScore = (side: PreparedSide, entry: number, runs: Int32Array) => {
    const { words, starts } = side;
    let best = 0;
    for (let at = starts[entry]!, end = starts[entry + 1]!; at < end; at++) {
      const number = words[at]!;
      let score = scores[number]!;
      if (score < 0) {
        score = singleWordScore(query, pattern, vocabulary[number]!);
        scores[number] = score;
      }
      if (score > best) {
        best = score;
        if (best === 100) return best;
      }
    }
    if (best >= 55 || !runsTogether) return best;
    return (searchWholeList ? runs[entry] === stamp : side.runs[entry]!.includes(query)) ? 55 : best;
  };
  let kept = 0;
  try {
    for (let i = 0; i < count; i++) {
      const entry = candidates[i]!;
      const primaryScore = sideScore(primary, entry, primaryRuns);
      const score = extra.starts[entry + 1]! > extra.starts[entry]! ? Math.max(primaryScore, 0.6 * sideScore(extra, entry, extraRuns)) : primaryScore;
      if (score === 0) continue;
      totals[entry]! += score;
      candidates[kept++] = entry;
    }
  } finally {
    pattern?.release();
  }
  return kept;
}

/** Entries that match every word of the query, best first; equal scores keep their order. */
export function fuzzyFilter<T>(entries: readonly T[], query: string, describe: (entry: T) => Description): T[] {
  const words = textWords(query);
  if (words.length === 0) return [...entries];
  const list = prepareList(entries.map(describe));
  reserve(entries.length);
  for (let i = 0; i < entries.length; i++) {
    totals[i] = 0;
    candidates[i] = i;
  }
  let count = entries.length;
  for (const word of words) {
    if (count === 0) break;
    count = scoreQueryWord(word, list.primary, list.extra, count);
  }
  const ranked = Array.from(candidates.subarray(0, count));
  for (const entry of ranked) totals[entry]! -= 0.01 * list.primaries[entry]!.length;
  ranked.sort((a, b) => totals[b]! - totals[a]! || a - b);
  return ranked.map((entry) => entries[entry]!);
}
