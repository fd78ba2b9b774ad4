import type { components } from '../lib/core/api/generated/schema';
import { spokenDuration } from '../lib/core/text/spoken-duration';

export type Unit = components['schemas']['Unit'];
export type UnitKind = components['schemas']['UnitKind'];
export type DailyRule = components['schemas']['DailyRule'];
export type Metric = components['schemas']['Metric'];
export type MetricLog = components['schemas']['MetricLog'];
export type DayValue = components['schemas']['DayValue'];
export type MetricValue = number | boolean;

export const UNIT_KIND_LABELS: Record<UnitKind, string> = {
  percent: 'Percent',
  duration: 'Duration',
  distance: 'Distance',
  volume: 'Volume',
  weight: 'Weight',
  energy: 'Energy',
  boolean: 'Yes / no',
  scalar: 'Count / other',
  likert: 'Likert (disagree to agree)',
};

export const DAILY_RULE_LABELS: Record<DailyRule, string> = {
  sum: 'Add them up',
  avg: 'Average',
  max: 'Highest',
  last: 'Latest',
  any: 'Yes if any is yes',
};

export const LIKERT_ANSWERS = ['Strongly disagree', 'Disagree', 'Neutral', 'Agree', 'Strongly agree'] as const;

export const isYesNo = (kind: UnitKind) => kind === 'boolean';

/** The daily rules a unit kind offers. */
export function rulesFor(kind: UnitKind): DailyRule[] {
  return isYesNo(kind) ? ['any', 'last'] : ['sum', 'avg', 'max', 'last'];
}

/** Where a new metric of the kind starts: several entries a day, and how a day adds up. */
export function defaultsFor(kind: UnitKind): { allowMultiplePerDay: boolean; dailyAgg: DailyRule } {
  if (kind === 'duration' || kind === 'distance' || kind === 'volume' || kind === 'energy')
    return { allowMultiplePerDay: true, dailyAgg: 'sum' };
  if (kind === 'boolean') return { allowMultiplePerDay: false, dailyAgg: 'any' };
  if (kind === 'likert') return { allowMultiplePerDay: false, dailyAgg: 'avg' };
  return { allowMultiplePerDay: false, dailyAgg: 'last' };
}

/** "{name} ({symbol})", or the bare name without a symbol. */
export function unitDisplayName(unit: Pick<Unit, 'name' | 'symbol'>): string {
  return unit.symbol ? `${unit.name} (${unit.symbol})` : unit.name;
}

/** The code of a custom unit: its name (else symbol) as lower-case words joined by "-", at most 20 characters. */
export function customUnitCode(name: string, symbol: string): string {
  const source = name.trim() || symbol.trim();
  const code = source.toLowerCase().replace(/[^a-z0-9]+/g, '-').replace(/^-+|-+$/g, '').slice(0, 20);
  return code || 'unit';
}

export interface ValueRange {
  min?: number;
  max?: number;
}

/** The values a unit allows; percent and likert ranges are also the heat map's fixed colour range. */
export function valueRange(unit: Pick<Unit, 'kind' | 'factor' | 'offset'>): ValueRange {
  if (unit.kind === 'scalar' || unit.kind === 'boolean') return {};
  if (unit.kind === 'likert') return { min: 0, max: 4 };
  const atZero = (0 - unit.offset) / unit.factor;
  if (unit.kind === 'percent') {
    const atOne = (1 - unit.offset) / unit.factor;
    return { min: Math.min(atZero, atOne), max: Math.max(atZero, atOne) };
  }
  return { min: atZero };
}

const numberText = new Intl.NumberFormat('en-US', { maximumFractionDigits: 2 });
export const formatNumber = (value: number) => numberText.format(value);

/** A value as the pages show it, in its unit. */
export function formatValue(value: MetricValue, unit: Pick<Unit, 'kind' | 'factor' | 'offset' | 'symbol'>): string {
  if (typeof value === 'boolean') return value ? 'Yes' : 'No';
  if (unit.kind === 'duration') return spokenDuration(value * unit.factor + unit.offset);
  if (unit.kind === 'likert' && Number.isInteger(value) && value >= 0 && value <= 4) return LIKERT_ANSWERS[value]!;
  const number = formatNumber(value);
  if (unit.symbol === '%') return `${number}%`;
  return unit.symbol ? `${number} ${unit.symbol}` : number;
}

/** What is wrong with a value for the unit, or undefined when it is fine. */
export function valueProblem(value: unknown, unit: Pick<Unit, 'kind' | 'factor' | 'offset'>): string | undefined {
  if (unit.kind === 'boolean') return typeof value === 'boolean' ? undefined : 'Choose yes or no.';
  if (unit.kind === 'likert')
    return typeof value === 'number' && Number.isInteger(value) && value >= 0 && value <= 4 ? undefined : 'Pick an answer';
  if (typeof value !== 'number' || !Number.isFinite(value)) return 'Enter a number';
  const range = valueRange(unit);
  if (range.min !== undefined && value < range.min - 1e-9) return `At least ${formatNumber(range.min)}`;
  if (range.max !== undefined && value > range.max + 1e-9) return `At most ${formatNumber(range.max)}`;
  return undefined;
}
