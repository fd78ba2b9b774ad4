/** One replacement in a text: the range `from`..`to` of the old text becomes `insert`. */
export interface TextChange {
  from: number;
  to: number;
  insert: string;
}

/** Applies changes that are sorted by position and do not overlap. */
export function applyChanges(text: string, changes: readonly TextChange[]): string {
  let result = "";
  let at = 0;
  for (const change of changes) {
    result += text.slice(at, change.from) + change.insert;
    at = change.to;
  }
  return result + text.slice(at);
}

/** CR LF and lone CR as LF. */
export const normaliseLineEndings = (text: string) => text.replace(/\r\n?/g, "\n");
