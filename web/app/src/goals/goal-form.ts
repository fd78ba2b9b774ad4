import type { Unit } from '../metrics/metric-values';
import type { GoalPayload } from './goal-requests';
import type { Goal, GoalMeasure, GoalSource, Period } from './goal-texts';

export type Bound = 'min' | 'max' | 'between';

export type GoalFormValues = {
  name: string;
  notes: string;
  source: GoalSource;
  metricId: string;
  tagId: string;
  planId: string;
  exerciseId: string;
  measure: GoalMeasure;
  bound: Bound;
  targetMin?: number;
  targetMax?: number;
  period: Period | '';
  periodEvery: number;
  startsOn: string;
  endsOn: string;
};

/** The measure a source starts with: a metric's by its unit kind, every other source's a count. */
export function defaultMeasure(source: GoalSource, unit?: Pick<Unit, 'kind'>): GoalMeasure {
  if (source !== 'metric') return 'count';
  if (!unit) return 'sum';
  if (['duration', 'distance', 'volume', 'energy', 'boolean'].includes(unit.kind)) return 'sum';
  if (unit.kind === 'likert') return 'avg';
  return 'last';
}

export function defaultPeriod(source: GoalSource, measure: GoalMeasure, unit?: Pick<Unit, 'kind'>): Period | '' {
  if (measure === 'last') return '';
  if (source === 'metric' && (unit?.kind === 'duration' || measure === 'avg')) return 'day';
  if (source === 'review') return 'day';
  return 'week';
}

export function boundOf(goal: Pick<Goal, 'targetMin' | 'targetMax'>): Bound {
  if (goal.targetMin != null && goal.targetMax != null) return 'between';
  return goal.targetMax != null ? 'max' : 'min';
}

/** The goal's settings from the form; fields that do not apply are null. */
export function goalPayload(values: GoalFormValues, defaultName: string): GoalPayload {
  const id = (value: string) => value || null;
  return {
    name: values.name.trim() || defaultName,
    notes: values.notes.trim(),
    source: values.source,
    metricId: values.source === 'metric' ? id(values.metricId) : null,
    projectId: null,
    tagId: values.source === 'review' ? id(values.tagId) : null,
    planId: values.source === 'workout' ? id(values.planId) : null,
    exerciseId: values.source === 'exercise' ? id(values.exerciseId) : null,
    rowMinWeightKg: null,
    rowMinReps: null,
    measure: values.measure,
    targetMin: values.bound === 'max' ? null : (values.targetMin ?? null),
    targetMax: values.bound === 'min' ? null : (values.targetMax ?? null),
    period: values.period || null,
    periodEvery: values.period ? values.periodEvery : 1,
    startsOn: values.startsOn,
    endsOn: values.endsOn || null,
  };
}

/** The create request leaves the nulls out. */
export const withoutNulls = (payload: GoalPayload): GoalPayload =>
  Object.fromEntries(Object.entries(payload).filter(([, value]) => value !== null)) as GoalPayload;
