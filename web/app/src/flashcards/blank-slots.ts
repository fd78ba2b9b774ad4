/** Blank markers: runs of two or more underscores in a fill-blank front. */
const MARKER = /_{2,}/;

/** How many blanks a front has: the pieces between markers, minus one. */
export function blankCount(front: string): number {
  return front.split(MARKER).length - 1;
}

export type FrontPart = { kind: 'text'; text: string } | { kind: 'blank'; index: number };

/** The front as text pieces and numbered blank slots, for showing a fill-blank card. */
export function splitFront(front: string, blanks: number): FrontPart[] {
  const parts: FrontPart[] = [];
  front.split(MARKER).forEach((piece, i, pieces) => {
    if (piece) parts.push({ kind: 'text', text: piece });
    if (i < pieces.length - 1 && i < blanks) parts.push({ kind: 'blank', index: i });
  });
  return parts;
}
