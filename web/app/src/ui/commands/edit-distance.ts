/**
 * Edit distances for the fuzzy filter: insertions, deletions, substitutions
 * and swaps of two adjacent characters (each swap counts once and no
 * character is edited twice).
 */

// Rows reused by every distance computation, so long lists allocate nothing per word.
let rowBefore = new Int32Array(64);
let rowPrevious = new Int32Array(64);
let rowCurrent = new Int32Array(64);

/**
 * Edit distance between a and the first bLength characters of b. Gives up
 * with limit + 1 as soon as no alignment can stay within the limit; a
 * distance it does finish may still be above the limit.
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

/** Longest query word the bit-parallel form handles: one bit per character in a 32-bit integer. */
export const PATTERN_LIMIT = 32;

// Per character code, the positions where it occurs in the current pattern (bit i: character i).
const positions = new Int32Array(65536);

/**
 * One query word of up to 32 characters prepared for many distance
 * computations at once per word (Hyyrö's bit-parallel form of the distance
 * above). Only one pattern can be in use at a time: `release` it before
 * preparing the next.
 */
export class DistancePattern {
  readonly text: string;

  constructor(text: string) {
    if (text.length > PATTERN_LIMIT) throw new RangeError('pattern too long');
    this.text = text;
    for (let i = 0; i < text.length; i++) positions[text.charCodeAt(i)]! |= 1 << i;
  }

  release(): void {
    for (let i = 0; i < this.text.length; i++) positions[this.text.charCodeAt(i)] = 0;
  }

  /**
   * The smaller of the distances from the pattern to the whole word and to
   * its first pattern-length characters (the latter only for longer words),
   * or limit + 1 when both pass the limit.
   */
  distanceToWordOrPrefix(word: string, limit: number): number {
    const m = this.text.length, n = word.length;
    const wholeWord = Math.abs(n - m) <= limit;
    if (!wholeWord && n < m) return limit + 1;
    const end = wholeWord ? n : m;
    const last = 1 << (m - 1);
    let vp = -1, vn = 0, d0 = 0, previousMatches = 0;
    let distance = m, best = limit + 1;
    for (let j = 0; j < end; j++) {
      const matches = positions[word.charCodeAt(j)]!;
      const swaps = ((~d0 & matches) << 1) & previousMatches;
      d0 = ((((matches & vp) + vp) ^ vp) | matches | vn) | swaps;
      let hp = vn | ~(d0 | vp);
      let hn = d0 & vp;
      if (hp & last) distance++;
      else if (hn & last) distance--;
      hp = (hp << 1) | 1;
      hn <<= 1;
      vp = hn | ~(d0 | hp);
      vn = hp & d0;
      previousMatches = matches;
      if (j + 1 === m && n > m && distance < best) best = distance;
    }
    if (wholeWord && distance < best) best = distance;
    return best;
  }
}
