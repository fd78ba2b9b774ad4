import type { components } from '../lib/core/api/generated/schema';
import { formatNumber, formatValue, type Unit } from '../metrics/metric-values';
import { spokenDuration } from '../lib/core/text/spoken-duration';

export type Goal = components['schemas']['Goal'];
export type GoalSource = components['schemas']['GoalSource'];
export type GoalMeasure = components['schemas']['GoalMeasure'];
export type Period = 'day' | 'week' | 'month';

export const SOURCE_LABELS: Record<GoalSource, string> = {
  metric: 'A metric',
  review: 'Flashcard reviews',
  workout: 'Workouts',
  exercise: 'An exercise',
  nutrition: 'What you eat',
};

/** The measures a source offers, in order, with their labels. */
export function measuresFor(source: GoalSource, unit?: Pick<Unit, 'kind'>): [GoalMeasure, string][] {
  switch (source) {
    case 'metric':
      return unit?.kind === 'boolean'
        ? [['sum', 'Total'], ['count', 'Number of entries']]
        : [['last', 'Latest value'], ['sum', 'Total'], ['avg', 'Average'], ['max', 'Highest'], ['count', 'Number of entries']];
    case 'review':
      return [['count', 'Cards reviewed'], ['duration', 'Time reviewing']];
    case 'workout':
      return [['count', 'Workouts'], ['duration', 'Workout time']];
    case 'exercise':
      return [['count', 'Qualifying sets'], ['max', 'Heaviest weight']];
    case 'nutrition':
      return [['sum', 'Total eaten']];
  }
}

export const measureLabel = (source: GoalSource, measure: GoalMeasure, unit?: Pick<Unit, 'kind'>) =>
  measuresFor(source, unit).find(([each]) => each === measure)?.[1] ?? measure;

/** How a goal's numbers are shown and entered. */
export type ValueKind =
  | { kind: 'seconds' }
  | { kind: 'kg' }
  | { kind: 'count'; one: string; many: string }
  | { kind: 'unit'; unit?: Unit }
  | { kind: 'symbol'; symbol: string };

export type GoalShape = Pick<Goal, 'source' | 'measure'> & { metric?: { unit: Unit } | null; nutrientSymbol?: string };

export function valueKindOf(goal: GoalShape): ValueKind {
  if (goal.measure === 'duration') return { kind: 'seconds' };
  switch (goal.source) {
    case 'exercise':
      return goal.measure === 'max' ? { kind: 'kg' } : { kind: 'count', one: 'set', many: 'sets' };
    case 'review':
      return { kind: 'count', one: 'card', many: 'cards' };
    case 'workout':
      return { kind: 'count', one: 'workout', many: 'workouts' };
    case 'nutrition':
      return { kind: 'symbol', symbol: goal.nutrientSymbol ?? '' };
    case 'metric':
      if (goal.measure === 'count') return { kind: 'count', one: 'entry', many: 'entries' };
      if (goal.metric?.unit.kind === 'boolean') return { kind: 'count', one: 'time', many: 'times' };
      return { kind: 'unit', unit: goal.metric?.unit };
  }
}

/** A number of the goal, in its kind. */
export function formatGoalValue(kind: ValueKind, value: number): string {
  switch (kind.kind) {
    case 'seconds':
      return spokenDuration(Math.max(0, value));
    case 'kg':
      return `${formatNumber(value)} kg`;
    case 'count':
      return `${formatNumber(value)} ${value === 1 ? kind.one : kind.many}`;
    case 'symbol':
      return kind.symbol ? `${formatNumber(value)} ${kind.symbol}` : formatNumber(value);
    case 'unit':
      return kind.unit ? formatValue(value, kind.unit) : formatNumber(value);
  }
}

/** "{min}–{max}" with the unit once, or each end in full where a unit cannot be shared. */
export function formatRange(kind: ValueKind, min: number, max: number): string {
  const span = `${formatNumber(min)}–${formatNumber(max)}`;
  if (kind.kind === 'count') return `${span} ${kind.many}`;
  if (kind.kind === 'kg') return `${span} kg`;
  if (kind.kind === 'symbol') return kind.symbol ? `${span} ${kind.symbol}` : span;
  if (kind.kind === 'unit' && kind.unit && !['duration', 'likert', 'boolean'].includes(kind.unit.kind)) {
    const symbol = kind.unit.symbol;
    if (!symbol) return span;
    return symbol === '%' ? `${span}%` : `${span} ${symbol}`;
  }
  return `${formatGoalValue(kind, min)}–${formatGoalValue(kind, max)}`;
}

type Bounds = Pick<Goal, 'targetMin' | 'targetMax'>;

export function targetText(kind: ValueKind, goal: Bounds): string {
  const { targetMin: min, targetMax: max } = goal;
  if (min != null && max != null) return `Between ${formatRange(kind, min, max)}`;
  if (min != null) return `At least ${formatGoalValue(kind, min)}`;
  if (max != null) return `At most ${formatGoalValue(kind, max)}`;
  return '';
}

const lowerFirst = (text: string) => text.charAt(0).toLowerCase() + text.slice(1);

export type SentenceShape = GoalShape & Bounds & Pick<Goal, 'periodEvery'> & { period: Period | null };

export function goalSentence(goal: SentenceShape): string {
  const kind = valueKindOf(goal);
  const target = targetText(kind, goal);
  if (goal.period && goal.periodEvery > 1) return `Every ${goal.periodEvery} ${goal.period}s: ${lowerFirst(target)}`;
  if (goal.period && kind.kind === 'count' && goal.targetMin != null && goal.targetMax == null)
    return `${formatGoalValue(kind, goal.targetMin)} per ${goal.period}`;
  if (goal.period) return `${target} per ${goal.period}`;
  return goal.measure === 'count' || goal.measure === 'sum' ? `${target} in total` : target;
}

export type SubjectShape = Pick<Goal, 'source' | 'measure' | 'rowMinWeightKg' | 'rowMinReps'> & {
  metric?: { name: string; unit: Unit } | null;
  project?: { name: string } | null;
  tag?: { name: string } | null;
  plan?: { name: string } | null;
  exercise?: { name: string } | null;
  nutrientName?: string;
};

export function subjectTitle(goal: SubjectShape): string {
  switch (goal.source) {
    case 'nutrition':
      return goal.nutrientName ?? SOURCE_LABELS.nutrition;
    case 'metric': {
      const name = goal.metric?.name ?? 'A metric';
      const project = goal.project ? ` on ${goal.project.name}` : '';
      return `${name}${project} · ${measureLabel('metric', goal.measure, goal.metric?.unit).toLowerCase()}`;
    }
    case 'review':
      return goal.tag ? `Flashcards tagged “${goal.tag.name}”` : 'Flashcard reviews';
    case 'workout':
      return goal.plan ? `Workouts from ${goal.plan.name}` : 'Workouts';
    case 'exercise': {
      const name = goal.exercise?.name ?? 'An exercise';
      const filters = [
        goal.rowMinWeightKg != null ? `≥ ${formatNumber(goal.rowMinWeightKg)} kg` : '',
        goal.rowMinReps != null ? `≥ ${goal.rowMinReps} reps` : '',
      ].filter(Boolean);
      return goal.measure === 'count' && filters.length > 0 ? `${name} sets ${filters.join(', ')}` : name;
    }
  }
}

/** The name a goal gets when none is typed: the subject up to " · ", a colon, and the sentence in lower case. */
export function defaultGoalName(goal: SubjectShape & SentenceShape): string {
  return `${subjectTitle(goal).split(' · ')[0]}: ${goalSentence(goal).toLowerCase()}`;
}

type Status = Goal['status'];

export function headline(status: Status, period: Period | null): string {
  if (status.state === 'upcoming') return 'Upcoming';
  if (status.state === 'ended') return 'Ended';
  if (period) return status.met ? `Hit this ${period}` : `Not yet this ${period}`;
  if (status.state === 'met') return 'Met';
  if (status.state === 'missed') return 'Missed';
  return status.met ? 'On track' : 'Behind';
}

export function progressText(kind: ValueKind, goal: Bounds, status: Status): string {
  const value = status.value == null ? '—' : formatGoalValue(kind, status.value);
  if (goal.targetMin != null) return `${value} of ${formatGoalValue(kind, goal.targetMin)}`;
  if (goal.targetMax != null) return `${value} limit ${formatGoalValue(kind, goal.targetMax)}`;
  return value;
}

export function streakText(status: Status, period: Period | null, every: number): string {
  if (!period || !status.streak) return '';
  return every > 1 ? `${status.streak} ${every}-${period} streak` : `${status.streak} ${period} streak`;
}

export function hitsText(status: Status, period: Period | null): string {
  if (!period || status.hits == null || status.buckets == null) return '';
  return `${status.hits} of ${status.buckets} ${period}${status.buckets === 1 ? '' : 's'} hit`;
}

export function daysLeftText(status: Status): string {
  if (status.daysLeft == null) return '';
  if (status.daysLeft <= 0) return 'Ends today';
  return `${status.daysLeft} ${status.daysLeft === 1 ? 'day' : 'days'} left`;
}
