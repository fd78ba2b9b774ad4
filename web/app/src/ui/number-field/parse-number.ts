/**
 * Reads a typed number in any locale's style: spaces (also no-break and narrow
 * no-break) are ignored, U+2212 counts as a minus, and "," or "." is the decimal
 * separator or the grouping separator by where and how often it occurs.
 * Returns null when the text is empty or is not a plain number.
 */
export function parseTypedNumber(typed: string): number | null {
  let text = typed.replace(/[\s\u00a0\u202f]/g, '').replace(/\u2212/g, '-');
  if (text === '') return null;
  const lastComma = text.lastIndexOf(',');
  const lastPoint = text.lastIndexOf('.');
  if (lastComma >= 0 && lastPoint >= 0) {
    const decimal = lastComma > lastPoint ? ',' : '.';
    const grouping = decimal === ',' ? '.' : ',';
    text = text.split(grouping).join('').replace(decimal, '.');
  } else if (lastComma >= 0 || lastPoint >= 0) {
    const separator = lastComma >= 0 ? ',' : '.';
    const count = text.split(separator).length - 1;
    text = count > 1 ? text.split(separator).join('') : text.replace(separator, '.');
  }
  if (!/^[-+]?(\d+\.?\d*|\.\d+)$/.test(text)) return null;
  const value = Number(text);
  return Number.isFinite(value) ? value : null;
}

export type StepOptions = { min?: number; max?: number; step?: number };

/** The value after Arrow Up (+1) or Arrow Down (-1). */
export function stepNumber(current: number | null, direction: 1 | -1, options: StepOptions): number {
  const step = typeof options.step === 'number' && options.step > 0 ? options.step : 1;
  const next = current === null ? options.min ?? 0 : Math.round((current + direction * step) * 1e9) / 1e9;
  const withMin = options.min !== undefined ? Math.max(options.min, next) : next;
  return options.max !== undefined ? Math.min(options.max, withMin) : withMin;
}

/** The on-screen keyboard hint for a number field. */
export function numberInputMode(options: StepOptions): 'numeric' | 'decimal' | undefined {
  if (options.min === undefined || options.min < 0) return undefined;
  const step = options.step ?? 1;
  return Number.isInteger(step) ? 'numeric' : 'decimal';
}

/** The text a number field shows for its stored value and what was typed. */
export function shownNumberText(stored: number | null | undefined, typed: string): string {
  const parsed = parseTypedNumber(typed);
  if (stored === null || stored === undefined) return parsed === null ? typed : '';
  return parsed === stored ? typed : String(stored);
}
